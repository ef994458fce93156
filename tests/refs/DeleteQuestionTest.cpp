// Deleting what others read asks first, naming them; No changes nothing.
#include "app/Text.h"
#include "link/TimerLoop.h"
#include "session/Session.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace z7 {
namespace {

// Builds a session over scripted dialogs and a timer loop, loads the library and opens the example
// PUMPSTN project, so each rig starts from the project as stored.
struct SessionRig {
    test::ScriptedDialogs dialogs;
    TimerLoop loop;
    // dialogs and loop are declared before session, so they are built first and exist when the
    // session is given them.
    Session session {dialogs, Z7_SOURCE_DIR "/", LinkSession::timersOf(loop)};
    SessionRig() {
        session.preferences().systemDirectory = Z7_SOURCE_DIR "/system/";
        session.loadLibrary();
        EXPECT_TRUE(session.commands().openPath(Z7_SOURCE_DIR "/examples/projects/PUMPSTN.zxn"));
    }
};

TEST(DeleteQuestion, NamesTheUsersAndNoKeepsTheObject) {
    struct Case {
        const char* what;
        std::function<void(Session&)> remove;
        std::function<std::size_t(const Project&)> count;
        const char* question;
    };
    // Each case pairs a deletion with a count of the objects it removes. The speech report's
    // question names no users and is the plain confirmation.
    const std::vector<Case> cases {
        {"table", [](Session& s) { s.tables().deleteTable("LVLCURVE"); }, [](const Project& p) { return p.tables.size(); },
         "confirm: LVLCURVE is used by CALL, BASIC module PUMPCTL1.\nDelete it anyway?"},
        {"speech report", [](Session& s) { s.speech().deleteReport("ALMRPT"); }, [](const Project& p) { return p.speechReports.size(); },
         "confirm: Confirm OK to delete?"},
        {"BASIC module", [](Session& s) { s.basicModules().deleteFromProject("PUMPCTL1...PUMPCTL.BAS"); },
         [](const Project& p) { return p.basicModules.size(); }, "confirm: PUMPCTL1 is used by the displays, SPEEDOUT.\nDelete it anyway?"},
        {"instance", [](Session& s) { s.workspace().deleteInstance("WETWELL...Analog input", false); },
         [](const Project& p) { return static_cast<std::size_t>(p.instanceCount()); },
         "confirm: WETWELL is used by the displays, telemetry, the speech reports, CALL, HILVL, LVLTREND, LVLBAR, EVENTS, ALARMS, "
         "LVLTEXT, BASIC module PUMPCTL1.\nDelete it anyway?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh rig, so a deletion in one case cannot affect the next.
        SessionRig rig;
        const std::size_t before = c.count(rig.session.project());
        // The first answer is No: the question must name the users and the count must not change.
        // The second answer, Yes, must lower the count.
        rig.dialogs.confirmAnswers = {false};
        c.remove(rig.session);
        ASSERT_FALSE(rig.dialogs.shown.empty());
        EXPECT_EQ(rig.dialogs.shown.back(), c.question);
        EXPECT_EQ(c.count(rig.session.project()), before);
        rig.dialogs.confirmAnswers = {true};
        c.remove(rig.session);
        EXPECT_LT(c.count(rig.session.project()), before);
    }
}

TEST(DeleteQuestion, ABasicModuleNobodyReadsGoesWithoutAQuestion) {
    SessionRig rig;
    // The BLOWER module is deleted with no dialog at all, leaving one module in the project.
    EXPECT_TRUE(rig.session.basicModules().deleteFromProject("BLOWER...BLOWSEQ.BAS"));
    EXPECT_TRUE(rig.dialogs.shown.empty());
    EXPECT_EQ(rig.session.project().basicModules.size(), 1u);
}

}  // namespace
}  // namespace z7
