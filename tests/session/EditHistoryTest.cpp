/*
 * Exercises the session's undo history against its rendered project file. SessionRig wraps a
 * session loaded with the system library and records every event it publishes. Its text() renders
 * the whole project as file lines, and that text serves as the fingerprint of a history point.
 * Seeded random edit runs compare the fingerprint after every undo, redo and jump. Further tests
 * pin step names, batching, merging of repeated typing, the clean point that tracks saving, the
 * reset on opening a new project, and what an undo announces and leaves alone.
 */
#include "session/EditHistory.h"

#include "app/ProjectFile.h"
#include "link/TimerLoop.h"
#include "session/Session.h"
#include "support/LargeProject.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <random>

namespace z7 {
namespace {

using test::ScriptedDialogs;

// dialogs and loop are declared before session, so they are constructed before the session's
// initializer uses them.
struct SessionRig {
    ScriptedDialogs dialogs;
    TimerLoop loop;
    Session session {dialogs, Z7_SOURCE_DIR "/", LinkSession::timersOf(loop)};
    std::vector<SessionEvent> heard;
    SessionRig() {
        session.preferences().systemDirectory = Z7_SOURCE_DIR "/system/";
        session.loadLibrary();
        // The callback captures this, so a rig must stay where it was built. A copy would still
        // fill the original's heard list.
        session.events().subscribe([this](SessionEvent e) { heard.push_back(e); });
    }
    // A failed ASSERT here returns only from open, not from the calling test, though the failure
    // is still recorded.
    void open(const std::string& path) { ASSERT_TRUE(session.commands().openPath(path)); }
    Project& project() { return session.project(); }
    std::string text() const {
        std::string all;
        // A fixed stamp in place of a save date makes the text depend only on the project's
        // contents, so two renderings of equal projects compare equal.
        for (const std::string& line : buildProjectFileLines(session.project(), session.library(), "stamp"))
            all += line + "\n";
        return all;
    }
};

const std::string Example = Z7_SOURCE_DIR "/examples/projects/PUMPSTN.zxn";

// One random edit of any stored part, as an editor would make it.
void randomEdit(Project& p, std::mt19937& rng) {
    // pick(n) yields 0 to n-1; for n of 0 the max makes it pick(1), which always gives 0, instead
    // of dividing by zero.
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % std::max<std::size_t>(n, 1)); };
    const std::string word = "W" + std::to_string(rng() % 1000);
    // Each of the twelve cases changes a different stored part, so the history must restore every
    // kind of data.
    switch (rng() % 12) {
    case 0:
        // Instances and their bindings are numbered from 1, hence the +1 on both picks.
        if (p.instanceCount() > 0) p.instance(static_cast<int>(pick(p.instanceCount())) + 1).binding(static_cast<int>(pick(MaxEntries)) + 1) = word;
        break;
    case 1: {
        Jobrecord r = makeSystemInstance();
        r.name = word;
        p.appendInstance(r);
        break;
    }
    case 2:
        // An instance is removed only when more than one exists, so the project always keeps one.
        if (p.instanceCount() > 1) p.removeInstance(static_cast<int>(pick(p.instanceCount())) + 1);
        break;
    case 3:
        // The first card index runs from 1 to 8 and the second from 0 to 8; the code set is from 0
        // to 17.
        p.cardCage.code(static_cast<int>(pick(8)) + 1, static_cast<int>(pick(9))) = static_cast<int>(pick(18));
        break;
    case 4: {
        LadderRung& rung = p.ladderRows[pick(MaxLadderRows)];
        rung.kinds[pick(LadderRung::Columns)] = static_cast<int>(pick(6));
        rung.texts[pick(LadderRung::Columns)] = word;
        break;
    }
    case 5:
        // The row count stays between MinLadderGridRows and MinLadderGridRows + 49.
        p.ladderGridRows = static_cast<int>(pick(50)) + MinLadderGridRows;
        break;
    case 6:
        // Picking from size + 1 positions lets the insert also land after the last display.
        p.displays.insert(p.displays.begin() + static_cast<std::ptrdiff_t>(pick(p.displays.size() + 1)), word);
        break;
    case 7:
        // With no tables to erase it adds one instead, so this case always changes something.
        if (!p.tables.empty()) p.tables.erase(p.tables.begin() + static_cast<std::ptrdiff_t>(pick(p.tables.size())));
        else p.tables.push_back(word);
        break;
    case 8:
        // Speech messages are indexed from 1 to SpeechMessageCount.
        p.speechMessages[pick(SpeechMessageCount) + 1] = word;
        break;
    case 9:
        p.txRows.push_back({word, "1", "2", "3", "4", word, "1", "F", "0", "0"});
        break;
    case 10:
        p.projectNotes += word;
        break;
    case 11:
        p.basicModules.push_back(word);
        break;
    }
}

// Random edits, each one step or a few as one batch, with undos and redos between: each undo and
// redo shows exactly the file of that point, and so does every point jumped to at the end.
void runRandomHistory(SessionRig& rig, unsigned seed, int actions) {
    // The same seed gives the same edits, so a failure reported with its seed can be replayed.
    std::mt19937 rng(seed);
    // Entry 0 is the state before any edit.
    std::vector<std::string> textAt {rig.text()};  // by history index
    for (int i = 0; i < actions; ++i) {
        const unsigned roll = rng() % 10;
        // Roll 0 undoes and roll 1 redoes, each 10% of actions. When nothing can be undone or
        // redone the call returns false and the action becomes an edit instead.
        if (roll <= 1 && (roll == 0 ? rig.session.undo() : rig.session.redo())) {
            ASSERT_EQ(rig.text(), textAt.at(rig.session.history().index())) << "seed " << seed << " action " << i;
            continue;
        }
        if (roll == 2) {
            // Roll 2 makes three edits inside one named edit, which the history must keep as one
            // step.
            rig.session.edit("Batch", [&] {
                for (int k = 0; k < 3; ++k) {
                    randomEdit(rig.project(), rng);
                    rig.project().markChanged();
                }
            });
        } else {
            randomEdit(rig.project(), rng);
            rig.project().markChanged();
        }
        // If an edit merges into the current step, the index does not advance and that point's
        // entry is overwritten. For example, at index 3 of 6 after three undos, a new step leaves
        // size 4, textAt shrinks to 5 entries and textAt[4] is set.
        const std::size_t at = rig.session.history().index();
        textAt.resize(rig.session.history().size() + 1);  // an edit drops what was undone
        textAt[at] = rig.text();
    }
    // There is one recorded text per step plus one for the starting state.
    ASSERT_EQ(textAt.size(), rig.session.history().size() + 1);
    std::vector<std::size_t> order(textAt.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Shuffled targets make moveHistoryTo jump both backwards and forwards over any distance.
    std::shuffle(order.begin(), order.end(), rng);
    for (std::size_t i : order) {
        rig.session.moveHistoryTo(i);
        ASSERT_EQ(rig.text(), textAt[i]) << "seed " << seed << " jump to " << i;
    }
}

TEST(EditHistory, UndoAndRedoRestoreEveryPointExactly) {
    // Each seed gets a fresh rig, so the runs do not share history.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SessionRig rig;
        rig.open(Example);
        runRandomHistory(rig, seed, 80);
    }
}

TEST(EditHistory, RestoresTheLargeProjectExactly) {
    SessionRig rig;
    test::fillWithLargeProject(rig.project());
    rig.session.adoptProject(false);  // the history starts at the large project
    runRandomHistory(rig, 99, 60);
}

TEST(EditHistory, NamesStepsByWhatChanged) {
    SessionRig rig;
    rig.open(Example);
    Project& p = rig.project();
    // Applies a change, records it as an edit and returns the name of the newest undo step.
    const auto stepAfter = [&](auto&& change) {
        change();
        p.markChanged();
        return rig.session.history().undoText();
    };
    // The old name is read first because the step's name mentions both the old and the new name.
    const std::string first = p.instance(2).name;
    EXPECT_EQ(stepAfter([&] { p.instance(2).name = "RENAMED"; }), "Rename " + first + " to RENAMED");
    EXPECT_EQ(stepAfter([&] { p.projectNotes = "new notes"; }), "Edit project notes");
    EXPECT_EQ(stepAfter([&] { p.cardCage.code(1, 3) = VacantCardCode; }), "Set card 3 to Vacant");
    std::size_t used = 0;
    while (used < p.ladderRows.size() && !p.ladderRows[used].isUsed()) ++used;
    ASSERT_LT(used, p.ladderRows.size()) << "the example has rungs";
    EXPECT_EQ(stepAfter([&] { p.ladderRows[used] = LadderRung {}; }), "Delete rung " + std::to_string(used + 1));
    Jobrecord added = makeSystemInstance();
    added.name = "EXTRA";
    EXPECT_EQ(stepAfter([&] { p.appendInstance(added); }), "Add instance EXTRA");
    // The last instance is the one just added, so its name is still known to the step text.
    EXPECT_EQ(stepAfter([&] { p.removeInstance(p.instanceCount()); }), "Delete instance EXTRA");
    // Changes to two different parts in one step get the generic name.
    EXPECT_EQ(stepAfter([&] {
                  p.projectNotes = "x";
                  p.cardCage.code(1, 4) = 1;
              }),
              "Change project");
    rig.session.edit("Paste 3 cells", [&] {
        for (int r = 0; r < 3; ++r) {
            p.ladderRows[static_cast<std::size_t>(r + 40)].texts[0] = "T";
            // Each mark here is a separate edit, yet the batch is expected to keep them as one
            // step.
            p.markChanged();  // each cell ends an edit of its own; the batch keeps them as one step
        }
    });
    EXPECT_EQ(rig.session.history().undoText(), "Paste 3 cells");
    const std::size_t steps = rig.session.history().size();
    rig.session.undo();
    for (int r = 0; r < 3; ++r) EXPECT_EQ(p.ladderRows[static_cast<std::size_t>(r + 40)].texts[0], "");
    // Undo moves the index but keeps the steps, so they can be redone.
    EXPECT_EQ(rig.session.history().size(), steps);
}

TEST(EditHistory, BindingStepNamesTheEntryAndTheSource) {
    SessionRig rig;
    rig.open(Example);
    Project& p = rig.project();
    // The first instance with an input entry named by the library.
    for (int n = 1; n <= p.instanceCount(); ++n) {
        const Jobrecord& r = p.instance(n);
        if (!rig.session.library().isDefined(r.definitionNumber)) continue;
        const Modul& m = rig.session.library().definition(r.definitionNumber);
        if (m.inputCount == 0 || m.entry(1).prompt.empty()) continue;
        p.instance(n).binding(1) = "WETWELL.Val";
        p.markChanged();
        const std::string text = rig.session.history().undoText();
        // Only the prefix "Bind NAME." and the " to WETWELL.Val" part are checked; the entry text
        // between them is not pinned.
        EXPECT_EQ(text.rfind("Bind " + r.name + ".", 0), 0U) << text;
        EXPECT_NE(text.find(" to WETWELL.Val"), std::string::npos) << text;
        return;
    }
    // Reached only when no instance in the example qualifies.
    FAIL() << "the example has no instance with an input";
}

TEST(EditHistory, TypingIntoOneFieldIsOneStepUntilSaved) {
    SessionRig rig;
    rig.open(Example);
    Project& p = rig.project();
    const std::string before = p.projectNotes;
    for (char c : std::string("abc")) {
        p.projectNotes += c;
        p.markChanged();
    }
    // Three marked appends to the same field are expected to form a single step.
    EXPECT_EQ(rig.session.history().size(), 1U);
    rig.session.undo();
    EXPECT_EQ(p.projectNotes, before);
    rig.session.redo();
    EXPECT_EQ(p.projectNotes, before + "abc");
}

TEST(EditHistory, CleanPointFollowsTheSavedState) {
    SessionRig rig;
    rig.open(Example);
    Project& p = rig.project();
    EXPECT_FALSE(p.needToSave);
    p.cardCage.code(1, 2) = 1;
    p.markChanged();
    EXPECT_TRUE(p.needToSave);
    // The opened state is the clean point, so returning to it clears needToSave.
    rig.session.undo();
    EXPECT_FALSE(p.needToSave) << "back at the opened state";
    rig.session.redo();
    EXPECT_TRUE(p.needToSave);

    // Saved after the edit: the saved state is the clean point, the opened one no longer.
    p.fileName = std::string(::testing::TempDir()) + "/history-clean.zxn";
    // Saving moves the clean point to the edited state.
    ASSERT_TRUE(rig.session.commands().saveProject());
    EXPECT_TRUE(rig.session.history().atClean());
    rig.session.undo();
    EXPECT_TRUE(p.needToSave);
    rig.session.redo();
    EXPECT_FALSE(p.needToSave);

    // An edit after undoing past the clean point drops it for good.
    rig.session.undo();
    p.projectNotes = "other";
    p.markChanged();
    rig.session.undo();
    EXPECT_TRUE(p.needToSave);
    EXPECT_FALSE(rig.session.history().cleanIndex().has_value());
}

TEST(EditHistory, OpeningAnotherProjectStartsAnEmptyHistory) {
    SessionRig rig;
    rig.open(Example);
    rig.project().projectNotes = "x";
    rig.project().markChanged();
    ASSERT_TRUE(rig.session.history().canUndo());
    // The scripted dialogs answer the unsaved changes question; afterwards the history must be
    // empty.
    rig.session.commands().newProject();  // the scripted dialogs answer the save question
    EXPECT_FALSE(rig.session.history().canUndo());
    EXPECT_FALSE(rig.session.undo());
}

TEST(EditHistory, UndoTellsTheViewsAndKeepsACompilesResults) {
    SessionRig rig;
    rig.open(Example);
    Project& p = rig.project();
    p.instance(2).notes = "n";
    p.markChanged();
    // A compile writes RAM addresses back: not a step, and undo leaves them.
    p.instance(3).ramStart = 0x1234;
    rig.session.compileApplied();
    const std::size_t steps = rig.session.history().size();
    rig.heard.clear();
    ASSERT_TRUE(rig.session.undo());
    EXPECT_EQ(rig.session.history().size(), steps);
    EXPECT_EQ(p.instance(2).notes, "");
    EXPECT_EQ(p.instance(3).ramStart, 0x1234U);
    // After undo the project differs from what was compiled, so a compile is needed again.
    EXPECT_TRUE(p.needToCompile);
    // Only membership is checked, not order or how often an event was heard.
    const auto heard = [&](SessionEvent e) { return std::find(rig.heard.begin(), rig.heard.end(), e) != rig.heard.end(); };
    EXPECT_TRUE(heard(SessionEvent::ProjectRestored));
    EXPECT_TRUE(heard(SessionEvent::HistoryChanged));
    EXPECT_TRUE(heard(SessionEvent::NamesChanged));
    EXPECT_TRUE(heard(SessionEvent::MarksChanged));
}

TEST(ProjectChange, CopiesOfAProjectDoNotCallItsWindow) {
    Project p;
    int calls = 0;
    p.onMarksChanged = [&] { ++calls; };
    p.onEdited = [&] { ++calls; };
    // The copy's markChanged must not call the callbacks set on p.
    Project copy = p;
    copy.markChanged();
    EXPECT_EQ(calls, 0);
    p = copy;  // reading other contents in keeps the callbacks
    p.markChanged();
    // One call from each of p's two callbacks.
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace z7
