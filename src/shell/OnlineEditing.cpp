/*
 * Makes the editor panels read-only and framed while the link's watch runs, and keeps the
 * sent-versus-current fingerprint display up to date. Session events drive it. A link-state event
 * first checks whether the loader has just stopped, and if so records the fingerprint of a
 * successful program download, then refreshes. Any other event marks the cached state stale and
 * refreshes only while online. update() reads the fingerprints again only when going online, or
 * when online and stale. It then recaptions and locks every registered panel, sets the ladder's
 * caption and shows or hides the status-bar label. lock() records exactly which children it
 * disabled, so unlocking enables only those.
 */
#include "shell/OnlineEditing.h"

#include "app/Files.h"
#include "compiler/CompileContext.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "session/Session.h"
#include "uikit/OnlineFrame.h"
#include "uikit/QtText.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

using z7ui::toQt;

// The label starts hidden and lives in the status bar's permanent area, so it does not compete
// with transient messages.
OnlineEditing::OnlineEditing(z7::Session& session, QStatusBar* bar, QObject* parent) : QObject(parent), session_(session) {
    fingerprints_ = new QLabel;
    fingerprints_->setObjectName("OnlineFingerprints");
    fingerprints_->setStyleSheet("QLabel { color: white; background: #C81E1E; font-weight: bold; padding: 0 4px; }");
    fingerprints_->hide();
    bar->addPermanentWidget(fingerprints_);
    // The lambda captures this; the destructor unsubscribes with the stored id.
    subscription_ = session_.events().subscribe([this](z7::SessionEvent event) {
        if (event == z7::SessionEvent::LinkState)
            sessionEvent();
        else
            stale_ = true;
        // While offline a non-link event only sets stale_, so the next switch to online reads the
        // state afresh.
        if (event != z7::SessionEvent::LinkState && online_) update();
    });
}

OnlineEditing::~OnlineEditing() { session_.events().unsubscribe(subscription_); }

void OnlineEditing::addEditor(QGroupBox* panel) {
    // Null panels and panels already added are ignored, so each panel gets one frame.
    if (!panel || editors_.count(panel)) return;
    editors_[panel].frame = new OnlineFrame(panel);
}

OnlineFrame* OnlineEditing::frame(QGroupBox* panel) const {
    const auto found = editors_.find(panel);
    return found == editors_.end() ? nullptr : found->second.frame;
}

void OnlineEditing::sessionEvent() {
    const bool running = session_.link().loader().running();
    // std::exchange returns the previous value, so only a running-to-stopped change calls
    // downloadFinished; running ticks true, true, false call it once, on the third.
    if (std::exchange(loaderWasRunning_, running) && !running) downloadFinished();
    update();
}

void OnlineEditing::downloadFinished() {
    const z7::Loader& loader = session_.link().loader();
    const z7::Project& project = session_.project();
    const bool program = loader.operation() == z7::LoaderOperation::SendProgram ||
                         loader.operation() == z7::LoaderOperation::SendProgramToRemote;
    // Only a successful program send with a non-empty image, for a project that has a file name,
    // leaves a fingerprint.
    if (!loader.succeeded() || !program || loader.image().empty() || !project.projectPresent || project.fileName.empty())
        return;
    std::string error;
    // The download itself went well: a fingerprint that cannot be kept only leaves the frame
    // saying the project changed.
    if (!z7::writeSentFingerprint(project.fileName, z7::imageFingerprint(loader.image()), error))
        session_.dialogs().error(error);
    // The sent fingerprint on disk changed, so the next online update must read it again.
    stale_ = true;
}

z7::SentImageState OnlineEditing::currentState() const {
    const z7::Project& project = session_.project();
    z7::SentImageState state;
    if (project.projectPresent && !project.fileName.empty()) state.sent = z7::readSentFingerprint(project.fileName);
    // A project that needs compiling keeps current as default-constructed; only the sent side is
    // filled.
    if (project.needToCompile) return state;
    // lastCompile is an optional hook: an unset function counts as no compile.
    if (const z7::CompileContext* compiled = lastCompile ? lastCompile() : nullptr) {
        state.current = z7::imageFingerprint(compiled->image.lines());
        return state;
    }
    // Not compiled in this session: the image the next download would send.
    std::vector<std::string> lines;
    std::string error;
    const std::string image = z7::pathIn(session_.preferences().systemDirectory, "Intermed.Obj");
    // A missing or unreadable intermediate file leaves current unset rather than failing.
    if (z7::fileExists(image) && z7::readTextLines(image, lines, error)) state.current = z7::imageFingerprint(lines);
    return state;
}

void OnlineEditing::update() {
    const bool now = session_.link().watch().watching();
    // Nothing to do when the online flag is unchanged and either offline or not stale; going
    // offline always passes, since now differs from online_.
    if (now == online_ && !(now && stale_)) return;
    online_ = now;
    if (online_) {
        // The state is read only when online; going offline keeps the last state_, and only the
        // frames and label are hidden.
        state_ = currentState();
        stale_ = false;
    }
    const QString caption = toQt(z7::onlineCaption(state_));
    // Every panel is locked or unlocked together with the same caption.
    for (auto& [panel, locked] : editors_) lock(panel, online_, caption);
    // When offline the ladder gets the plain caption instead of the fingerprint-based one.
    if (ladder_) ladder_->setOnlineCaption(online_ ? caption : QString("ONLINE"));
    fingerprints_->setText(toQt(z7::fingerprintsText(state_)));
    // Both fingerprints whole: the message panel beside it gives way.
    fingerprints_->setMinimumWidth(fingerprints_->sizeHint().width());
    fingerprints_->setVisible(online_ && state_.changed());
}

void OnlineEditing::lock(QGroupBox* panel, bool locked, const QString& caption) {
    Locked& l = editors_[panel];
    l.frame->setCaption(caption);
    l.frame->setVisible(locked);
    // The disabled list is filled only on the first lock, so a stale refresh while online just
    // recaptions and does not record children twice.
    if (locked && l.disabled.isEmpty()) {
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Children already disabled are not recorded, so unlocking leaves disabled what was
            // disabled for other reasons.
            if (child == l.frame || !child->isEnabled()) continue;
            if (const auto* button = qobject_cast<QPushButton*>(child); button && button->text() == "X") continue;
            child->setEnabled(false);
            l.disabled.append(child);
        }
    } else if (!locked) {
        // QPointer turns null for a child deleted while locked; such entries are skipped.
        for (const QPointer<QWidget>& child : std::as_const(l.disabled))
            if (child) child->setEnabled(true);
        l.disabled.clear();
    }
}
