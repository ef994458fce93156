#include "library/ui/LibraryTabs.h"

#include "library/ModuleLibrary.h"
#include "uikit/AccessibleNames.h"
#include "uikit/WrappingTabBar.h"
#include "uikit/Zoom.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

LibraryTabs::LibraryTabs(QWidget* parent) : QTabWidget(parent) {
    setObjectName("LibraryTabs");
    // Ten tabs do not fit one row of the pane: they wrap, and every caption stays in sight.
    setTabBar(new WrappingTabBar(this));
    // Named as the caption above it, which is a label of its own.
    setAccessibleName("Z7 MODULE LIBRARY");
    for (int category = 1; category <= z7::CategoryCount; ++category) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
        auto* caption = new QLabel("Modules Available:");
        layout->addWidget(caption);
        auto* list = new QListWidget;
        caption->setBuddy(list);
        list->setObjectName(QString("LibraryList%1").arg(category));
        layout->addWidget(list);
        lists_[category] = list;
        addTab(page, z7::libraryTabCaption(category));
        connect(list, &QListWidget::itemClicked, this,
                [this, category](QListWidgetItem* item) { Q_EMIT moduleClicked(category, item->text()); });
        // Enter opens the line as a click does (a double click is a click already).
        connect(list, &QListWidget::itemActivated, this, [this, category](QListWidgetItem* item) {
            if (QApplication::mouseButtons() == Qt::NoButton) Q_EMIT moduleClicked(category, item->text());
        });
    }
    ladderPage_ = new QWidget;
    addTab(ladderPage_, "Ladder");

    basicPage_ = new QWidget;
    auto* basicLayout = new QVBoxLayout(basicPage_);
    basicLayout->setContentsMargins(4, 4, 4, 4);
    basicLibrary_ = new QGroupBox("BASIC Module Library");
    basicProject_ = new QGroupBox("Basic Modules in Project");
    basicLayout->addWidget(basicLibrary_);
    basicLayout->addWidget(basicProject_);
    addTab(basicPage_, "BASIC");

    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (widget(index) == ladderPage_) Q_EMIT ladderEntered();
        if (widget(index) == basicPage_) Q_EMIT basicEntered();
    });
    // A click on a tab gives the control the focus, which keeps it open; the click alone opens it
    // even where the window cannot take the focus.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTabWidget::tabBarClicked, this, &LibraryTabs::open);
    // Every click on the "Ladder" tab brings the editor back and every click on "BASIC" re-reads its
    // file list, also when the tab is already current; a click that changes the tab is announced by
    // currentChanged.
    connect(this, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index < 0 || index != currentIndex()) return;
        if (widget(index) == ladderPage_) Q_EMIT ladderEntered();
        if (widget(index) == basicPage_) Q_EMIT basicEntered();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs from anywhere in the window; the tab row
    // takes the focus, so the control opens as it does for a click.
    const struct {
        QKeySequence keys;
        int step;
    } steps[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto& s : steps) {
        auto* shortcut = new QShortcut(s.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = s.step] {
            setCurrentIndex((currentIndex() + step + count()) % count());
            tabBar()->setFocus(Qt::ShortcutFocusReason);
        });
    }
    z7::exposeCaptions(this);
}

void LibraryTabs::fill(const z7::ModuleLibrary& library) {
    for (int category = 1; category <= z7::CategoryCount; ++category) {
        lists_[category]->clear();
        for (const std::string& name : library.list(category))
            lists_[category]->addItem(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())));
    }
}

WrappingTabBar* LibraryTabs::captions() const { return static_cast<WrappingTabBar*>(tabBar()); }

QListWidget* LibraryTabs::categoryList(int category) const {
    return category >= 1 && category <= z7::CategoryCount ? lists_[category] : nullptr;
}

void LibraryTabs::focusMoved(QWidget* now) {
    if (now && (now == this || isAncestorOf(now))) open();
    else collapse();
}

bool LibraryTabs::isOpen() const { return z7ui::basePlace(this).height() == OpenHeight; }

void LibraryTabs::setHeight(int height) {
    const QRect at = z7ui::basePlace(this);
    if (at.height() != height) z7ui::place(this, QRect(at.topLeft(), QSize(at.width(), height)));
}

void LibraryTabs::open() {
    setHeight(OpenHeight);
    raise();
}

void LibraryTabs::collapse() { setHeight(CollapsedHeight); }
