#pragma once
// While the window is online (the watch running, the ladder showing live power flow) the editors
// are read-only and wear the ONLINE frame; the user closes the watch to edit. The frame says
// "ONLINE — PROJECT CHANGED" when the project differs from what was last downloaded, and the
// status bar then shows both fingerprints. After a program download succeeds, the fingerprint of
// the image it sent is kept beside the project.
#include "link/SentImage.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class LadderEditorPanel;
class OnlineFrame;
class QGroupBox;
class QLabel;
class QStatusBar;

namespace z7 {
class CompileContext;
class Session;
}

class OnlineEditing : public QObject {
    Q_OBJECT
public:
    OnlineEditing(z7::Session& session, QStatusBar* bar, QObject* parent = nullptr);
    ~OnlineEditing() override;

    // The ladder keeps its grid live (colours, forcing) and refuses edits itself.
    void setLadder(LadderEditorPanel* ladder) { ladder_ = ladder; }
    // A panel whose widgets are disabled while online (its "X" stays).
    void addEditor(QGroupBox* panel);
    // The compile whose image the project now makes.
    std::function<const z7::CompileContext*()> lastCompile;

    // After the watch opened or closed, or a link tick.
    void update();
    bool online() const { return online_; }
    const z7::SentImageState& state() const { return state_; }
    QLabel* fingerprints() const { return fingerprints_; }
    OnlineFrame* frame(QGroupBox* panel) const;

private:
    void sessionEvent();
    void downloadFinished();
    z7::SentImageState currentState() const;
    void lock(QGroupBox* panel, bool locked, const QString& caption);

    struct Locked {
        OnlineFrame* frame = nullptr;
        QList<QPointer<QWidget>> disabled;
    };

    z7::Session& session_;
    LadderEditorPanel* ladder_ = nullptr;
    std::map<QGroupBox*, Locked> editors_;
    QLabel* fingerprints_ = nullptr;
    int subscription_ = 0;
    bool online_ = false;
    bool stale_ = true;  // the project, its compile or the sent image changed since the state was read
    bool loaderWasRunning_ = false;
    z7::SentImageState state_;
};
