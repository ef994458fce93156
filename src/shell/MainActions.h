#pragma once
// The main window's menu and toolbar commands, held by pointer: code and tests reach an action
// through its member, never through its caption.
#include <QAction>
#include <QToolButton>

#include <vector>

struct MainActions {
    // File menu.
    QAction* newProject = nullptr;
    QAction* openProject = nullptr;
    QAction* saveProject = nullptr;
    QAction* saveProjectAs = nullptr;
    QAction* exit = nullptr;
    // Edit menu (made by the HistoryController).
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* undoHistory = nullptr;
    // Setup menu.
    QAction* comPort = nullptr;
    QAction* preferences = nullptr;
    // Online menu.
    QAction* releaseAll = nullptr;
    // Toolbar.
    QToolButton* openButton = nullptr;
    std::vector<QAction*> recent;  // "Name1" to "Name10" of the "Open Proj" drop-down
    QAction* saveAs = nullptr;
    QAction* save = nullptr;
    QAction* setCards = nullptr;
    QAction* compile = nullptr;
    QAction* sendPgm = nullptr;
    QAction* terminal = nullptr;
    QAction* watch = nullptr;
    QAction* listErrors = nullptr;
    QAction* reassign = nullptr;
    QAction* document = nullptr;
};
