#pragma once
// The Problems list in the main window: a dock under the panels that the project check fills after
// each edit (held back a moment so that typing does not check every keystroke), with the messages
// of the last compile beside the findings; a row opens its place in the editor that owns it, and
// Send Pgm asks before it downloads a project with errors.
#include "check/ProjectCheck.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QDockWidget;
class ProblemsPanel;
class TZ7set1;

class ProblemsController : public QObject {
    Q_OBJECT
public:
    static constexpr int DebounceMs = 300;

    explicit ProblemsController(TZ7set1& window);
    ~ProblemsController() override;

    // Checks now what the edits since the last check changed, and shows the findings.
    void checkNow();
    // Before Send Pgm: true when the project has no error, or the user chose "Send anyway".
    bool allowSend();
    // Shows the list under the panels.
    void showList();
    // Opens the editor of a finding's place: the instance in the Module Workspace with its input
    // row, the ladder cell, the BASIC source at its line.
    void open(const z7::Finding& finding);

    ProblemsPanel* panel() const { return panel_; }
    QDockWidget* dock() const { return dock_; }
    QTimer& debounce() { return debounce_; }
    QAction* checkAction() const { return checkAction_; }
    // What the list docked under the panels adds to the window's height, at the zoom.
    int heightBelow() const;
    // After a new zoom: the docked list at its height.
    void zoomChanged();

private:
    int subscription_ = 0;
    void projectEdited();
    // The window grows by the list's height while the list is docked and shown, and shrinks back.
    void fitWindow();
    void openModule(const z7::Finding& finding);
    void openLadder(const z7::Finding& finding);
    void openBasic(const z7::Finding& finding);
    template <typename Page>
    void openListed(Page* page, const std::string& name);

    TZ7set1& window_;
    z7::ProjectCheck check_;
    std::vector<z7::Finding> compileFindings_;
    std::vector<std::string> compileMessages_;
    QTimer debounce_;
    QDockWidget* dock_;
    ProblemsPanel* panel_;
    QAction* checkAction_ = nullptr;
    bool grown_ = false;
};
