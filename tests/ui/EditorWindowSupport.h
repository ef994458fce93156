#pragma once
// What the display and telemetry window tests share: a window on the shipped module library, and
// database entries dropped the way a drag from the database views ends.
#include "uikit/DatabaseDrop.h"
#include "shell/TZ7set1.h"
#include "driver/ui/CompilerStatusPanel.h"

#include "JobWait.h"
#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace z7::test {

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        std::filesystem::create_directories(dir.file("Z7Projct"));
        std::filesystem::copy_file(std::string(Z7_SOURCE_DIR) + "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
    }

    // Drags a database entry over target and drops it at a point; whether the drop was taken.
    static bool drop(QWidget* target, QPoint at, char kindLetter, const QString& name) {
        const std::unique_ptr<QMimeData> data(z7ui::makeDatabaseMime(kindLetter, name));
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }

    static std::vector<std::string> itemsOf(const QListWidget* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
        return items;
    }

    // Compiles from the toolbar; the image lines, or none after errors.
    std::vector<std::string> compile() {
        window->project().markChanged();
        window->compileClicked();
        z7::test::waitForCompile(*window);
        const QListWidget* messages = window->compilerStatus()->messageList();
        std::vector<std::string> shown = itemsOf(messages);
        EXPECT_EQ(shown, std::vector<std::string> {"No errors"});
        const std::string path = dir.file("Z7System/Intermed.Obj");
        if (!std::filesystem::exists(path)) return {};
        std::vector<std::string> lines;
        std::string text = dir.read("Z7System/Intermed.Obj");
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

}  // namespace z7::test
