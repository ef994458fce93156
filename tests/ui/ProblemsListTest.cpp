// The Problems list in the main window: the check after an edit, the rows and their counts, a row
// opening its place, compile messages beside the findings, and Send Pgm held back by errors.
#include "shell/ProblemsController.h"
#include "shell/TZ7set1.h"
#include "basic/ui/BasicTextEdit.h"
#include "basic/ui/TBasEditForm.h"
#include "check/ui/ProblemsPanel.h"
#include "editors/ui/DisplayPanels.h"
#include "ladder/LadderCell.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "ladder/ui/LadderGrid.h"
#include "library/ModuleWorkspace.h"
#include "library/ui/ModuleWorkspacePanel.h"
#include "link/Loader.h"

#include "JobWait.h"
#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// The definition number each Scaler built by addScaler gets; its six bindings, 1 to 6, follow the
// order in the comment, so binding 2 is "Input low".
constexpr int ScalerNumber = 5;  // In (FISS), Input low, Input high, Output low, Output high (FCSC); Out (FOSS)

// Each test gets a fresh temporary directory holding the module definitions, and a shown main
// window over it whose dialogs are scripted and recorded in dialogs.shown.
class ProblemsList : public ::testing::Test {
protected:
    void SetUp() override {
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        // The real definition file is copied in, so the Scaler's inputs carry the names the
        // expected messages quote, such as "Input low" and "Input".
        std::filesystem::copy_file(std::string(Z7_SOURCE_DIR) + "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        // The window is shown so that the isVisible checks on its panels and dock can come out
        // true.
        window->show();
    }

    TZ7set1& w() { return *window; }
    ProblemsController& problems() { return *w().problems(); }
    ProblemsPanel& list() { return *problems().panel(); }

    // A Scaler instance named S1 with these constants for its input range and output range.
    void addScaler(const std::string& inputLow) {
        // Only the name, definition, category and bindings are set; binding 1, the In input, stays
        // empty.
        z7::Jobrecord scaler;
        scaler.name = "S1";
        scaler.definitionNumber = ScalerNumber;
        scaler.category = 2;
        // values[e - 1] feeds binding e: addScaler("abc") puts "abc" in binding 2, which the check
        // reports as input "Input low".
        const std::string values[] = {"", inputLow, "10", "0", "100"};
        for (int e = 1; e <= 5; ++e) scaler.binding(e) = values[e - 1];
        // The output is bound to the instance's own name, S1.Out, which a ladder contact can then
        // name.
        scaler.binding(6) = "S1.Out";
        // An ASSERT failure inside this helper returns only from the helper, not from the calling
        // test.
        ASSERT_TRUE(w().project().appendInstance(scaler));
    }
    // The edit goes through markChanged like every editor's; the held-back check then runs.
    void edited() {
        w().project().markChanged();
        // markChanged only starts the held-back check; checkNow runs it at once, so the findings
        // are listed before the test reads them.
        ASSERT_TRUE(problems().debounce().isActive());
        problems().checkNow();
    }
    // The shown row with this message, or -1.
    int rowOf(const std::string& message) {
        // Only rows the model shows are searched, so a row hidden by a severity filter also gives
        // -1.
        for (int r = 0; r < list().model()->rowCount(); ++r)
            if (list().model()->findingAt(r).message == message) return r;
        return -1;
    }
    QString cell(int row, int column) { return list().model()->index(row, column).data().toString(); }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

TEST_F(ProblemsList, AFloatOnALadderContactIsAnErrorAndDoubleClickSelectsTheCell) {
    addScaler("0");
    // ladderRows[2] is "rung 3" in the messages, and texts[1] is "cell 2": places are counted from
    // 1.
    z7::LadderRung& rung = w().project().ladderRows[2];
    rung.kinds = {z7::CellHorizontal, z7::CellOpen, z7::CellHorizontal, z7::CellHorizontal, z7::CellHorizontal,
                  z7::CellHorizontal, z7::CellHorizontal, z7::CellCoil};
    rung.texts[1] = "S1.Out";
    rung.texts[7] = "RUN.Coil";
    edited();

    // The message names S1.Out as a Float, the Scaler's output, which a contact may not read.
    const int row = rowOf("ladder rung 3, cell 2: contact \"S1.Out\" reads a Float variable of module S1; a contact reads a status");
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(row, ProblemsModel::SeverityColumn).toStdString(), "error");
    EXPECT_EQ(cell(row, ProblemsModel::PlaceColumn).toStdString(), "ladder rung 3, cell 2");
    EXPECT_FALSE(list().model()->index(row, ProblemsModel::SeverityColumn).data(Qt::DecorationRole).isNull());

    ProblemsView* view = list().view();
    const QModelIndex index = list().model()->index(row, ProblemsModel::MessageColumn);
    // The row is scrolled into sight so visualRect gives a point inside the viewport; the click
    // selects it and the double click opens its place.
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);

    EXPECT_TRUE(w().ladderEditor()->isVisible());
    const QModelIndex current = w().ladderEditor()->grid()->currentIndex();
    // The grid's current cell is counted from 0: rung 3, cell 2 becomes row 2, column 1.
    EXPECT_EQ(current.row(), 2);
    EXPECT_EQ(current.column(), 1);
}

TEST_F(ProblemsList, TextInAConstantIsAnErrorAndEnterOpensTheWorkspaceOnThatInput) {
    addScaler("abc");
    edited();

    const std::string message = "S1: input \"Input low\" holds \"abc\", not a number";
    const int row = rowOf(message);
    ASSERT_GE(row, 0);
    // The dock title counts findings by severity: the one "abc" constant gives 1 error and no
    // warnings.
    EXPECT_TRUE(problems().dock()->windowTitle().startsWith(QString::fromUtf8("Problems \u2014 1 error, 0 warnings")))
        << problems().dock()->windowTitle().toStdString();

    ProblemsView* view = list().view();
    view->setFocus();
    view->setCurrentIndex(list().model()->index(row, ProblemsModel::MessageColumn));
    QTest::keyClick(view, Qt::Key_Return);

    EXPECT_TRUE(w().workspacePanel()->isVisible());
    EXPECT_EQ(w().workspacePanel()->nameField()->text().toStdString(), "S1");
    EXPECT_EQ(w().session().workspace().editedRow(), 2);
    // Row 1 of the inputs grid is the second input, Input low, the one holding "abc".
    EXPECT_EQ(w().workspacePanel()->inputsGrid()->currentRow(), 1);
    EXPECT_EQ(w().workspacePanel()->valueEditor()->text().toStdString(), "abc");
}

TEST_F(ProblemsList, ADisplayRowOpensTheDisplayInItsEditor) {
    // The first display's trigger NO.Trg is defined nowhere; refresh puts the new displays on the
    // page before the check runs.
    w().project().displays = {"~Main|0|1|0|NO.Trg|", "Level @@.@|System.Logon|2|3|4|5|6|7|8|9|10"};
    w().displaysPage()->refresh();
    edited();

    // The message names the display "Main", without the tilde it has in the project.
    const int row = rowOf("display \"Main\": trigger \"NO.Trg\", which nothing in the project defines");
    ASSERT_GE(row, 0);
    ProblemsView* view = list().view();
    view->setFocus();
    view->setCurrentIndex(list().model()->index(row, ProblemsModel::MessageColumn));
    QTest::keyClick(view, Qt::Key_Return);

    EXPECT_TRUE(w().displayPanel()->isVisible());
    EXPECT_EQ(w().displayPanel()->titleField()->text().toStdString(), "Main");
    EXPECT_EQ(w().displayPanel()->triggerField()->text().toStdString(), "NO.Trg");
}

TEST_F(ProblemsList, ABasicRowOpensTheSourceWithTheCaretOnItsLine) {
    const std::string basic = w().preferences().basicDirectory;
    std::filesystem::create_directories(basic);
    // The line "RESULT = = 3" gives the compile error whose line the finding records.
    const std::string source = "#MODULE\r\nBroken\r\n#INPUTS\r\n#OUTPUTS\r\nRESULT\r\n#CODE\r\nX = 1\r\nRESULT = = 3\r\n";
    std::ofstream(basic + "B.BAS", std::ios::binary) << source;
    std::ofstream(basic + "B.Obj", std::ios::binary) << "object";
    w().project().basicModules.push_back("TAG1|B.BAS|$0|$0");
    edited();

    int row = -1;
    // The loop stops at the first finding of rule basic.compile, since row < 0 fails once one is
    // found.
    for (int r = 0; r < list().model()->rowCount() && row < 0; ++r)
        if (list().model()->findingAt(r).rule == "basic.compile") row = r;
    ASSERT_GE(row, 0);
    const int line = list().model()->findingAt(row).place.row;
    ASSERT_GT(line, 1);  // not where a fresh editor has its caret anyway
    ProblemsView* view = list().view();
    view->setFocus();
    view->setCurrentIndex(list().model()->index(row, ProblemsModel::MessageColumn));
    QTest::keyClick(view, Qt::Key_Return);

    ASSERT_NE(w().basicEditor(), nullptr);
    EXPECT_TRUE(w().basicEditor()->isVisible());
    // The finding's row is counted from 1 and the editor's block number from 0, hence line - 1.
    EXPECT_EQ(w().basicEditor()->textEdit()->textCursor().blockNumber(), line - 1);
    w().basicEditor()->close();
}

TEST_F(ProblemsList, TheFilterHidesASeverityButTheTitleCountsAll) {
    addScaler("abc");
    edited();
    const int all = list().model()->rowCount();
    ASSERT_GT(z7::countOf(list().findings(), z7::Severity::Note), 0);  // outputs nothing reads

    // Clicking a severity's filter hides that severity's rows; the count check below relies on
    // only the Note rows having gone.
    list().filter(z7::Severity::Note)->click();
    EXPECT_EQ(list().model()->rowCount(), all - z7::countOf(list().findings(), z7::Severity::Note));
    for (int r = 0; r < list().model()->rowCount(); ++r) EXPECT_NE(list().model()->findingAt(r).severity, z7::Severity::Note);
    EXPECT_GE(rowOf("S1: input \"Input low\" holds \"abc\", not a number"), 0);

    // With errors hidden too, rowOf no longer finds the error, yet the dock title still reports 1
    // error.
    list().filter(z7::Severity::Error)->click();
    EXPECT_EQ(rowOf("S1: input \"Input low\" holds \"abc\", not a number"), -1);
    EXPECT_TRUE(problems().dock()->windowTitle().startsWith(QString::fromUtf8("Problems \u2014 1 error")));
}

TEST_F(ProblemsList, TheListOpensUnderThePanelsWithoutSqueezingThem) {
    // The size of the central widget is taken before the dock opens, to show that the dock added
    // room below rather than taking it from the panels.
    const QSize panels = w().centralWidget()->size();
    EXPECT_FALSE(problems().dock()->isVisible());
    QApplication::setActiveWindow(&w());
    // F7 reaches the window only once it is the active window.
    QTest::keyClick(&w(), Qt::Key_F7);
    ASSERT_TRUE(problems().dock()->isVisible());
    QApplication::processEvents();  // the window system's resize and the layout that follows it
    EXPECT_EQ(w().centralWidget()->size(), panels);
    EXPECT_EQ(w().dockWidgetArea(problems().dock()), Qt::BottomDockWidgetArea);
    problems().dock()->toggleViewAction()->trigger();
    EXPECT_FALSE(problems().dock()->isVisible());
    EXPECT_EQ(w().size(), QSize(800, 600));
}

TEST_F(ProblemsList, CompileMessagesAreListedWithThePlaceTheyName) {
    addScaler("0");
    // Binding 1 is the In input; NO.Such is defined nowhere, so both the compile and the check
    // report it.
    w().project().instance(2).binding(1) = "NO.Such";
    w().project().markChanged();
    w().actions().compile->trigger();
    z7::test::waitForCompile(w());

    const int row = rowOf("Cannot find NO.Such in S1");
    ASSERT_GE(row, 0);
    EXPECT_EQ(list().model()->findingAt(row).rule, "compile");
    EXPECT_EQ(cell(row, ProblemsModel::PlaceColumn).toStdString(), "module S1");
    // The check's own finding on the same input stands beside it.
    EXPECT_GE(rowOf("S1: input \"Input\" reads \"NO.Such\", which nothing in the project defines"), 0);

    // A compile after the fix takes the message away.
    w().project().instance(2).binding(1) = "1.5";
    // The edit is marked before Compile, as in the first compile above, so that this compile runs
    // on the changed binding.
    w().project().markChanged();
    w().actions().compile->trigger();
    z7::test::waitForCompile(w());
    EXPECT_EQ(rowOf("Cannot find NO.Such in S1"), -1);
    // With "1.5" in the input, no finding of Error severity remains, from the compile or from the
    // check.
    for (const z7::Finding& f : list().findings())
        EXPECT_NE(f.severity, z7::Severity::Error) << f.rule << ": " << f.message;
}

TEST_F(ProblemsList, SendPgmWithAnErrorAsksAndNoSendsNothing) {
    addScaler("abc");
    w().project().markChanged();
    // The scripted confirm answers No to the one question Send Pgm asks.
    dialogs.confirmAnswers = {false};

    w().sendPgmClicked();

    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.front(), "confirm: The project check found 1 error:\nS1: input \"Input low\" holds \"abc\", not a number\n\n"
                                     "Send the program anyway?");
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // The loader never started an operation, and needToCompile still being set shows no compile
    // ran either.
    EXPECT_EQ(w().session().link().loader().operation(), z7::LoaderOperation::None);
    EXPECT_TRUE(w().project().needToCompile);  // not even compiled
}

}  // namespace
