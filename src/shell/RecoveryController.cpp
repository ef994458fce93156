/*
 * Connects the window to the session's Recovery. A one-second timer passes the project, the
 * library and the seconds elapsed since construction to Recovery::tick. One event-loop turn after
 * construction, it asks about the recovery copies that are waiting. Each copy can be restored, its
 * saved file opened or the copy discarded. The first copy restored or opened ends the questions.
 * The destructor discards this session's copy.
 */
#include "shell/RecoveryController.h"

#include "app/Files.h"
#include "app/UserFolders.h"
#include "session/Session.h"
#include "shell/TZ7set1.h"

#include <string>
#include <vector>

RecoveryController::RecoveryController(TZ7set1& window)
    : QObject(&window), window_(window), recovery_(z7::userStateDirectory() + "recovery/") {
    clock_.start();
    poll_.setInterval(PollMs);
    // Time passes to tick as whole seconds since the controller was built.
    connect(&poll_, &QTimer::timeout, this, [this] { tick(clock_.elapsed() / 1000); });
    poll_.start();
    // After the window is up: the question belongs in front of it.
    QTimer::singleShot(0, this, &RecoveryController::offerCopies);
}

// The window and its session may be gone already; only the copy is left to remove.
RecoveryController::~RecoveryController() { recovery_.discard(); }

void RecoveryController::tick(std::int64_t nowSeconds) {
    z7::Session& session = window_.session();
    recovery_.tick(session.project(), session.library(), nowSeconds);
}

void RecoveryController::offerCopies() {
    z7::Session& session = window_.session();
    for (const z7::RecoveryCopy& copy : recovery_.pendingCopies()) {
        const bool untitled = copy.projectPath.empty();
        const std::string name = untitled ? std::string("An untitled project") : copy.projectPath;
        std::vector<std::string> captions {"Restore", "Open the saved file", "Discard"};
        // An untitled copy has no saved file to open, so only Restore and Discard are offered.
        if (untitled) captions.erase(captions.begin() + 1);
        const std::string question = name + " has changes that were not saved when the program last ended.\n"
                                            "A recovery copy holds them.";
        // choose returns an index into captions, which is compared by caption text because the
        // list differs for untitled copies.
        const std::string& chosen = captions[static_cast<std::size_t>(session.dialogs().choose(question, captions))];
        if (chosen == "Discard") {
            z7::Recovery::remove(copy);
            continue;
        }
        if (chosen == "Restore") {
            const z7::ProjectFileResult result = recovery_.restore(copy, session);
            // A failed restore reports its message and moves on to the next copy.
            if (!result.ok()) {
                session.dialogs().error(result.message);
                continue;
            }
        } else {
            session.commands().openPath(copy.projectPath);
            z7::Recovery::remove(copy);
        }
        return;  // one project per window: the other copies wait for the next start
    }
}
