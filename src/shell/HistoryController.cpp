/*
 * Builds the Edit menu and the floating Undo History dock over the session's history. Undo and
 * Redo call into the session, and a click or Enter in the list moves the session to that row.
 * historyChanged runs once at construction and again on each HistoryChanged or MarksChanged event.
 * It sets the actions' enabled state and text, resets the model and selects the current row. The
 * destructor drops the event subscription.
 */
#include "shell/HistoryController.h"

#include "shell/HistoryModel.h"
#include "shell/TZ7set1.h"
#include "uikit/QtText.h"

#include <QAction>
#include <QDockWidget>
#include <QListView>
#include <QMenu>
#include <QMenuBar>

using z7ui::toQt;

namespace {

constexpr int DockWidth = 260;
constexpr int DockHeight = 320;

}  // namespace

HistoryController::HistoryController(TZ7set1& window)
    : QObject(&window), window_(window), model_(new HistoryModel(window.session().history(), this)),
      dock_(new QDockWidget("Undo History", &window)), list_(new QListView(dock_)) {
    MainActions& actions = window.actions();
    auto* menu = new QMenu("&Edit", &window);
    // After File, where every desktop program has it.
    const QList<QAction*> menus = window.menuBar()->actions();
    // Inserted before the second menu, so right after File; with one menu or none it is appended.
    window.menuBar()->insertMenu(menus.size() > 1 ? menus.at(1) : nullptr, menu);

    // The session does the undo; the menu text and enabled state follow only through the event
    // that historyChanged answers.
    actions.undo = menu->addAction("&Undo", this, [this] { window_.session().undo(); });
    actions.undo->setShortcut(QKeySequence::Undo);
    actions.redo = menu->addAction("&Redo", this, [this] { window_.session().redo(); });
    actions.redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    menu->addSeparator();

    list_->setObjectName("UndoHistoryList");
    list_->setAccessibleName("Undo History");
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click, or Enter on a row, goes to the state after that step.
    const auto goTo = [this](const QModelIndex& index) {
        // Row n of the model is the state after step n, so the row number goes to moveHistoryTo as
        // the history index.
        if (index.isValid()) window_.session().moveHistoryTo(static_cast<std::size_t>(index.row()));
    };
    connect(list_, &QListView::clicked, this, goTo);
    connect(list_, &QListView::activated, this, goTo);

    dock_->setObjectName("UndoHistoryDock");
    dock_->setWidget(list_);
    dock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    window.addDockWidget(Qt::RightDockWidgetArea, dock_);
    // Floating beside the panels, so that the window keeps the size they are laid out for.
    dock_->setFloating(true);
    dock_->resize(DockWidth, DockHeight);
    dock_->hide();
    // The dock's own toggle action serves as the menu item, so its check state follows the dock's
    // visibility.
    actions.undoHistory = dock_->toggleViewAction();
    actions.undoHistory->setText("Undo &History");
    actions.undoHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    // Only when the dock is shown is it placed just right of the window's frame at its top, with
    // the focus in the list.
    connect(actions.undoHistory, &QAction::triggered, this, [this](bool shown) {
        if (!shown) return;
        const QRect frame = window_.frameGeometry();
        dock_->move(frame.right() + 1, frame.top());
        list_->setFocus();
    });
    menu->addAction(actions.undoHistory);

    subscription_ = window.session().events().subscribe([this](z7::SessionEvent event) {
        if (event == z7::SessionEvent::HistoryChanged || event == z7::SessionEvent::MarksChanged) historyChanged();
    });
    historyChanged();
}

HistoryController::~HistoryController() { window_.session().events().unsubscribe(subscription_); }

void HistoryController::historyChanged() {
    const z7::EditHistory& history = window_.session().history();
    MainActions& actions = window_.actions();
    actions.undo->setEnabled(history.canUndo());
    actions.redo->setEnabled(history.canRedo());
    // Each label names the step it acts on, and falls back to the bare word when there is none.
    actions.undo->setText(history.canUndo() ? "&Undo " + toQt(history.undoText()) : QString("&Undo"));
    actions.redo->setText(history.canRedo() ? "&Redo " + toQt(history.redoText()) : QString("&Redo"));
    model_->refresh();
    // setCurrentIndex does not emit clicked or activated, so selecting the current row here does
    // not move the history.
    list_->setCurrentIndex(model_->index(static_cast<int>(history.index()), 0));
}
