// The ladder view online against the simulated controller running the example sent to it: the
// ONLINE mark, contacts and coils coloured from the polled statuses, forcing from the context
// menu, names dragged into the watch window, and rotation when few slots are free.
#include "uikit/DatabaseDrop.h"
#include "compiler/CompileContext.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "editors/ui/DisplayPanels.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "ladder/ui/LadderGrid.h"
#include "link/SentImage.h"
#include "link/ui/WatchPanel.h"
#include "shell/OnlineEditing.h"
#include "uikit/OnlineFrame.h"

#include "JobWait.h"
#include "LinkWindow.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

class OnlineLadderWindow : public z7::test::LinkWindow {
protected:
    void SetUp() override {
        LinkWindow::SetUp();
        // As a user does it: Open, Send Pgm (which compiles), Watch, then the Ladder tab in front
        // of the watch, which goes on polling.
        openExample();
        w().sendPgmClicked();
        z7::test::waitForCompile(w());
        ASSERT_TRUE(line->runUntil([&] { return !w().session().link().loader().running(); }, 300'000));
        ASSERT_TRUE(w().session().link().loader().succeeded());
        ASSERT_TRUE(simulator.model().running());
        w().watchClicked();
        z7::test::waitForCompile(w());
        w().ladderTabEntered();
    }
    LadderEditorPanel& ladder() { return *w().ladderEditor(); }
    QColor colour(int row, int column) {
        const QVariant v = ladder().model()->index(row, column).data(Qt::BackgroundRole);
        return v.isValid() ? v.value<QColor>() : QColor(Qt::white);
    }
    // Green enough to read as power in a screenshot: the green channel well above the red.
    bool green(int row, int column) {
        const QColor c = colour(row, column);
        return c.green() > 180 && c.red() < 200 && c.blue() < 120;
    }
    void choose(int column, int row, const QString& text) {
        std::unique_ptr<QMenu> menu(ladder().forceMenu(column, row));
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                ASSERT_TRUE(action->isEnabled()) << text.toStdString();
                action->trigger();
                return;
            }
        FAIL() << "no " << text.toStdString();
    }
    void screenshot(const char* name) {
        if (const char* dir = std::getenv("Z7_SHOTS")) {
            ladder().grab().save(QString(dir) + "/" + name + ".png");
            w().grab().save(QString(dir) + "/" + name + "-window.png");
        }
    }
};

}  // namespace

TEST_F(OnlineLadderWindow, ColoursFollowTheProgramAndForcingFromTheLadder) {
    ASSERT_FALSE(ladder().isHidden());
    EXPECT_FALSE(ladder().onlineMark()->isHidden());
    EXPECT_EQ(ladder().onlineMark()->text(), "ONLINE");
    EXPECT_EQ(ladder().title(), "Ladder Editor - ONLINE");
    line->runForMs(3000);
    // Nothing runs yet: PUMP1RUN.In is off, the coil too; HILVL.LL (closed) passes until the
    // empty well's low-low alarm comes after its 10 s delay.
    EXPECT_FALSE(green(0, 0));
    EXPECT_TRUE(green(0, 2));
    EXPECT_FALSE(green(0, 7));
    EXPECT_EQ(ladder().forceMenu(1, 0), nullptr);  // a wire has no tag

    choose(0, 0, "Force On");
    choose(2, 0, "Force Off");
    EXPECT_TRUE(line->runUntil([&] { return green(0, 7); }, 10'000));
    EXPECT_TRUE(green(0, 0));
    EXPECT_NE(colour(0, 0), colour(0, 7));  // forced cells are told apart
    EXPECT_EQ(ladder().model()->index(0, 0).data(Qt::ToolTipRole).toString(), "PUMP1RUN.In = 1 (forced)");
    EXPECT_EQ(w().forcedIndicator()->text(), "FORCED 2");
    screenshot("online-ladder");

    choose(0, 0, "Release");  // the input module gives back the card's 0
    EXPECT_TRUE(line->runUntil([&] { return !green(0, 7); }, 10'000));
    EXPECT_FALSE(green(0, 0));
    EXPECT_EQ(w().forcedIndicator()->text(), "FORCED 1");

    w().closeWatch();
    EXPECT_TRUE(ladder().onlineMark()->isHidden());
    EXPECT_EQ(ladder().title(), "Ladder Editor");
    EXPECT_EQ(colour(0, 2), QColor(Qt::white));
    EXPECT_EQ(ladder().forceMenu(0, 0), nullptr);
}

TEST_F(OnlineLadderWindow, ANameDraggedFromTheLadderLandsInTheWatch) {
    const QModelIndex contact = ladder().model()->index(0, 0);
    EXPECT_TRUE(ladder().model()->flags(contact) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(ladder().model()->flags(ladder().model()->index(0, 1)) & Qt::ItemIsDragEnabled);
    std::unique_ptr<QMimeData> mime(ladder().model()->mimeData({contact}));
    ASSERT_NE(mime, nullptr);
    QTableView& grid = *w().watchPanel()->grid();
    const QPoint at = grid.visualRect(grid.model()->index(1, 0)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &dropped);
    EXPECT_EQ(w().session().link().watch().variable(1), "PUMP1RUN.In");

    // Held from the watch: the ladder marks it as forced, and its Release frees it there.
    const auto markedForced = [&] { return contact.data(Qt::ToolTipRole).toString().endsWith("(forced)"); };
    w().session().link().watch().doubleClickValue(1);
    line->runForMs(1100);
    EXPECT_TRUE(markedForced());
    EXPECT_EQ(w().forcedIndicator()->text(), "FORCED 1");
    choose(0, 0, "Release");
    EXPECT_FALSE(w().session().link().watch().pokeMode(1));
    line->runForMs(1100);
    EXPECT_FALSE(markedForced());
    EXPECT_TRUE(w().forcedIndicator()->isHidden());

    // The watch's slot 1 now answers for the user; the ladder keeps its colours from other slots.
    choose(0, 0, "Force On");
    EXPECT_TRUE(line->runUntil([&] { return w().session().link().watch().value(1) == "1"; }, 10'000));
    EXPECT_TRUE(line->runUntil([&] { return green(0, 0); }, 10'000));
}

TEST_F(OnlineLadderWindow, NamesRotateThroughTheFewSlotsLeftFree) {
    // The user's variables fill every cell but one: slots 0, 15 and 29 remain for six names.
    z7::WatchTable& watch = w().session().link().watch();
    for (int slot = 1; slot < 29; ++slot)
        if (slot != 15) watch.drop(slot < 15 ? slot : slot - 15, slot > 15, "WETWELL.Val");
    z7::OnlineLadder online(watch, w().session().link().link(), w().project());
    online.setVisibleRows(0, 8);
    const std::vector<std::string> names = {"PUMP1RUN.In", "HILVL.LL", "RUNNING.Coil", "PUMP2RUN.In", "HILVL.HH", "HIGHLVL.Coil"};
    auto allKnown = [&] {
        for (const std::string& n : names)
            if (!online.state(n)) return false;
        return true;
    };
    EXPECT_TRUE(line->runUntil(allKnown, 10'000));
    EXPECT_EQ(*online.state("HILVL.HH"), false);
    EXPECT_EQ(watch.value(3), simulator.memoryValue(w().session().link().watch().lookupAddress("WETWELL.Val")));
}

TEST_F(OnlineLadderWindow, OnlineEveryEditorIsReadOnlyAndSaysWhenTheProjectDiffersFromTheSentOne) {
    // The download kept the fingerprint of what it sent beside the project.
    const std::string sent = z7::readSentFingerprint(exampleCopy());
    ASSERT_EQ(sent.size(), 16u);
    OnlineEditing& online = *w().onlineEditing();
    QGroupBox* displays = w().displayPanel();
    EXPECT_FALSE(ladder().onlineFrame()->isHidden());
    EXPECT_EQ(ladder().onlineFrame()->caption(), "ONLINE");
    EXPECT_EQ(online.frame(displays)->caption(), "ONLINE");
    EXPECT_FALSE(online.frame(displays)->isHidden());
    EXPECT_TRUE(online.fingerprints()->isHidden());
    const auto editable = [&](QGroupBox* panel) {
        int enabled = 0;
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isEnabled() && child != online.frame(panel)) ++enabled;
        return enabled;
    };
    EXPECT_LE(editable(displays), 1);  // only its "X"

    // The ladder takes no edits: keys and clicks change nothing, the commands are off.
    const z7::LadderRung before = w().project().ladderRows[0];
    ladder().select({0, 0, 0, 7});
    ladder().grid()->setFocus();
    QTest::keyClick(ladder().grid(), Qt::Key_Delete);
    QTest::mouseClick(ladder().grid()->viewport(), Qt::LeftButton, {},
                      ladder().grid()->visualRect(ladder().model()->index(0, 0)).center());
    EXPECT_EQ(w().project().ladderRows[0], before);
    EXPECT_FALSE(ladder().deleteAction()->isEnabled());
    EXPECT_TRUE(ladder().copyAction()->isEnabled());
    EXPECT_FALSE(ladder().kindButton(z7::CellOpen)->isEnabled());

    // Offline to edit: everything is editable again.
    w().closeWatch();
    EXPECT_TRUE(ladder().onlineFrame()->isHidden());
    EXPECT_TRUE(online.frame(displays)->isHidden());
    EXPECT_GT(editable(displays), 1);
    EXPECT_TRUE(ladder().deleteAction()->isEnabled());
    const std::string onDelay = w().project().ladderRows[0].onDelay;
    ASSERT_NE(onDelay, "3");
    w().session().edit("ON delay", [&] {
        w().project().ladderRows[0].onDelay = "3";
        w().project().markChanged();
    });

    // Online again (the watch compiles first): the project is not what the controller runs.
    w().watchClicked();
    z7::test::waitForCompile(w());
    ASSERT_TRUE(w().session().link().watch().watching());
    const QString changed = QString::fromUtf8("ONLINE \u2014 PROJECT CHANGED");
    EXPECT_EQ(ladder().onlineMark()->text(), changed);
    EXPECT_EQ(ladder().onlineFrame()->caption(), changed);
    EXPECT_EQ(online.frame(displays)->caption(), changed);
    ASSERT_FALSE(online.fingerprints()->isHidden());
    const QString fingerprints = online.fingerprints()->text();
    EXPECT_TRUE(fingerprints.startsWith(QString::fromStdString("Sent " + sent + " / project "))) << fingerprints.toStdString();
    EXPECT_FALSE(fingerprints.endsWith(QString::fromStdString(sent)));
    // Undo is an edit too: refused until the watch is closed.
    EXPECT_FALSE(w().session().undo());
    EXPECT_EQ(dialogs.shown.back(), "error: The project cannot be changed while online: stop the watch to undo or redo.");
    EXPECT_EQ(w().project().ladderRows[0].onDelay, "3");
    screenshot("online-changed");
    w().closeWatch();
    EXPECT_TRUE(w().session().undo());
    EXPECT_EQ(w().project().ladderRows[0].onDelay, onDelay);
}
