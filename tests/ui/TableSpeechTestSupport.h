#pragma once
// Driving the table and speech report windows as a user does: real drag events, typed cell edits,
// and the main window on the shipped module library.
#include "shell/TZ7set1.h"
#include "library/ui/LibraryTabs.h"

#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace z7::test {

// Enter, move and drop at pos; the drag's data stays with the caller. Returns whether the drop was
// taken; afterHover (when given) runs while the drag is over the target.
template <typename Hover = void (*)()>
bool dragAndDrop(QWidget* target, QPoint pos, const QMimeData* data, Hover afterHover = [] {}) {
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(pos, offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(pos, offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    afterHover();
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent drop(QPointF(pos), offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

inline bool dropOnCell(QAbstractItemView* view, const QModelIndex& cell, const QMimeData* data) {
    view->scrollTo(cell);
    return dragAndDrop(view->viewport(), view->visualRect(cell).center(), data);
}

inline void clickCell(QAbstractItemView* view, const QModelIndex& cell) {
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
}

// Types text into a cell through the grid's own editor and commits it with Enter.
inline void typeIntoCell(QAbstractItemView* view, const QModelIndex& cell, const QString& text) {
    view->scrollTo(cell);
    view->setCurrentIndex(cell);
    view->edit(cell);
    QLineEdit* editor = nullptr;
    for (QLineEdit* open : view->viewport()->findChildren<QLineEdit*>())
        if (open->isVisible()) editor = open;
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits through a queued call and deletes its editor later.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Selects everything in a field and types text, then Enter.
inline void retype(QWidget* field, const QString& text) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// With Z7_SHOTS set to a folder, saves what the widget paints there (for looking at a window),
// once the delayed layouts of its views have run, as they have by the time a user looks.
inline void saveShotIfAsked(QWidget* widget, const char* name) {
    if (const char* folder = std::getenv("Z7_SHOTS")) {
        QApplication::processEvents();
        widget->grab().save(QString("%1/%2.png").arg(folder, name));
    }
}

class WindowOnShippedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        std::filesystem::copy_file(std::string(Z7_SOURCE_DIR) + "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Shows a page of the library's tab control as a click on its tab does.
    void openLibraryPage(QWidget* page) {
        window->libraryTabs()->setCurrentWidget(page);
        window->libraryTabs()->open();
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

}  // namespace z7::test
