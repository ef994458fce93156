// "Speech Report Setup" and its "Spch Reports" tab, driven through the main window.
#include "JobWait.h"
#include "TableSpeechTestSupport.h"

#include "app/Text.h"
#include "uikit/CheckedSpinBox.h"
#include "uikit/DropField.h"
#include "uikit/DropTableView.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "compiler/ui/SpeechModels.h"
#include "compiler/ui/SpeechReportPanel.h"
#include "compiler/ui/TableListPage.h"
#include "library/ui/DatabaseTabs.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace {

using z7::DatabaseKind;

// Returns the item texts in list order.
std::vector<std::string> itemsOf(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

// Drives the panel through the main window set up by WindowOnShippedLibrary. The helpers address
// the lines grid by column and by 1-based line number, as the "#" column shows it.
class SpeechWindow : public z7::test::WindowOnShippedLibrary {
protected:
    SpeechReportPanel& panel() { return *window->speechReportSetup(); }
    QAbstractItemModel* lines() { return panel().linesGrid()->model(); }
    QAbstractItemModel* phrases() { return panel().phraseList()->model(); }
    // Shifts the 1-based line to a 0-based row: cell(3, 1) is row 0, column 3.
    QModelIndex cell(int column, int line) { return lines()->index(line - 1, column); }
    // shown is the display text. stored is the tooltip text, which holds the raw value the report
    // keeps: for example phrase 13 shows "Twelve" but stores "13".
    std::string shown(int column, int line) { return cell(column, line).data().toString().toStdString(); }
    std::string stored(int column, int line) { return cell(column, line).data(Qt::ToolTipRole).toString().toStdString(); }

    // Builds drag data for a status variable the same way the database tab's name list does.
    // Returns null when the name is not listed.
    std::unique_ptr<QMimeData> variable(const QString& name) {
        QListWidget* list = window->databaseTabs()->nameList(DatabaseKind::Status);
        const auto found = list->findItems(name, Qt::MatchExactly);
        if (found.isEmpty()) return nullptr;
        return std::unique_ptr<QMimeData>(list->model()->mimeData({list->model()->index(list->row(found.first()), 0)}));
    }
    // The drag data of a phrase exactly as the phrase list hands it out.
    std::unique_ptr<QMimeData> phrase(int number) {
        // Phrases are 1-based and column 1 holds the text, so phrase(13) drags the phrase in row
        // 12.
        return std::unique_ptr<QMimeData>(phrases()->mimeData({phrases()->index(number - 1, 1)}));
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The New button is on the Spch Reports page, so the page is opened first.
    void newReport() {
        openLibraryPage(panel().reportsPage());
        click(panel().reportsPage()->newButton());
    }
    // Reads the compiled image and keeps each line that holds the type as a whole "|"-delimited
    // field, so the type never matches part of a longer field.
    std::vector<std::string> imageLinesOfType(const std::string& type) {
        std::vector<std::string> found;
        for (const std::string& line : z7::splitLines(dir.read("Z7System/Intermed.Obj")))
            if (line.find("|" + type + "|") != std::string::npos) found.push_back(line);
        return found;
    }
};

TEST_F(SpeechWindow, TabAndPanelShowWhatThePartNames) {
    TableListPage* page = panel().reportsPage();
    const QTabWidget* tabs = window->libraryTabs();
    EXPECT_EQ(tabs->tabText(tabs->indexOf(page)).toStdString(), "Spch Reports");
    EXPECT_EQ(page->findChild<QLabel*>()->text().toStdString(), "Speech Reports in Project:");
    EXPECT_EQ(page->newButton()->text().toStdString(), "  New Table ");

    newReport();
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), panel().nameField());
    EXPECT_FALSE(panel().formatBox()->isVisible());
    // A new report starts with 19 lines. Column 0 is the line number, column 1 the line enable,
    // and columns 2 to 15 are phrase slots 1 to 14, so column 15 is PHRASE 14.
    EXPECT_EQ(lines()->rowCount(), 19);
    EXPECT_EQ(lines()->headerData(0, Qt::Horizontal).toString().toStdString(), "#");
    EXPECT_EQ(lines()->headerData(1, Qt::Horizontal).toString().toStdString(), "LINE ENBL");
    EXPECT_EQ(lines()->headerData(15, Qt::Horizontal).toString().toStdString(), "PHRASE 14");
    EXPECT_EQ(shown(0, 19), "19");
    // The phrase list has 255 rows. Row 33 is phrase 34, whose number column 0 shows.
    EXPECT_EQ(phrases()->rowCount(), 255);
    EXPECT_EQ(phrases()->headerData(0, Qt::Horizontal).toString().toStdString(), "#");
    EXPECT_EQ(phrases()->headerData(1, Qt::Horizontal).toString().toStdString(), "PHRASE");
    EXPECT_EQ(phrases()->index(33, 1).data().toString().toStdString(), "Minus");
    EXPECT_EQ(phrases()->index(33, 0).data().toInt(), 34);
    for (const char* caption : {"Report Name:", "Report Trig:", "Report Stop:", "Line Trig:", "Line Select:", "Scan Trig:",
                                "Bd #:", "Lines in Report:", "Speech Phrase List:"}) {
        // Each caption must match the whole text of at least one label in the panel.
        const auto labels = panel().findChildren<QLabel*>();
        EXPECT_NE(std::find_if(labels.begin(), labels.end(), [&](const QLabel* l) { return l->text() == caption; }),
                  labels.end())
            << caption;
    }
    // button looks a button up by its caption and gives null when no button has it.
    for (const char* caption : {"Insert Line", "Delete Line", "Blank Cell", "Speak", "Save", "Cancel", "Close"})
        EXPECT_NE(panel().button(caption), nullptr) << caption;
}

TEST_F(SpeechWindow, ReportWithDraggedPhrasesAndAFormattedVariableIsSavedAndCompiled) {
    TZ7set1& w = *window;
    w.project().cardCage.cages[1][2] = 3;  // the speech/dialer card the report speaks through
    newReport();
    QTest::keyClicks(panel().nameField(), "Alarm");
    z7::test::retype(panel().boardBox(), "2");
    DropField* trigger = panel().variableField(0);
    // Dropping a status variable on the report trigger field fills it with the variable's name.
    EXPECT_TRUE(z7::test::dragAndDrop(trigger, trigger->rect().center(), variable("System.BootTrg").get()));
    EXPECT_EQ(trigger->text().toStdString(), "System.BootTrg");
    // A phrase is not a variable.
    EXPECT_FALSE(z7::test::dragAndDrop(panel().variableField(1), panel().variableField(1)->rect().center(), phrase(5).get()));

    DropTableView* grid = panel().linesGrid();
    QModelIndex hovered;
    // The callback runs during the drag, before the drop, and records which cell the grid marks as
    // the drop target.
    EXPECT_TRUE(z7::test::dragAndDrop(grid->viewport(), grid->visualRect(cell(2, 1)).center(), phrase(13).get(),
                                      [&] { hovered = grid->dropTarget(); }));
    EXPECT_EQ(hovered, cell(2, 1));
    EXPECT_EQ(shown(2, 1), "Twelve");
    EXPECT_EQ(stored(2, 1), "13");
    // A dropped variable is stored with the default picture "@@@.@@" after a ";", while only its
    // name is shown.
    EXPECT_TRUE(z7::test::dropOnCell(grid, cell(3, 1), variable("System.Logon").get()));
    EXPECT_EQ(shown(3, 1), "System.Logon");
    EXPECT_EQ(stored(3, 1), "System.Logon;@@@.@@");
    EXPECT_TRUE(z7::test::dropOnCell(grid, cell(1, 1), variable("System.SecTrg").get()));
    EXPECT_TRUE(z7::test::dropOnCell(grid, cell(2, 2), phrase(6).get()));
    // The line numbers take nothing.
    EXPECT_FALSE(z7::test::dropOnCell(grid, cell(0, 3), phrase(6).get()));
    EXPECT_EQ(shown(0, 3), "3");

    // The variable's format: a phrase dragged from the list, then a picture typed.
    z7::test::clickCell(grid, cell(3, 1));
    ASSERT_TRUE(panel().formatBox()->isVisible());
    DropField* format = panel().formatField();
    EXPECT_EQ(format->text().toStdString(), "@@@.@@");
    // A phrase dropped on the format field shows as its text. Close then stores its number, 22,
    // after the ";" in place of the picture.
    EXPECT_TRUE(z7::test::dragAndDrop(format, format->rect().center(), phrase(22).get()));
    EXPECT_EQ(format->text().toStdString(), "Thirty");
    z7::test::saveShotIfAsked(&w, "speech-report");
    click(panel().button("Close"));
    EXPECT_FALSE(panel().formatBox()->isVisible());
    EXPECT_EQ(stored(3, 1), "System.Logon;22");
    // Moving to another cell and back reloads the format field from the stored value, so phrase 22
    // shows as "Thirty" again.
    z7::test::clickCell(grid, cell(2, 2));
    z7::test::clickCell(grid, cell(3, 1));
    EXPECT_EQ(format->text().toStdString(), "Thirty");
    format->selectAll();
    QTest::keyClicks(format, "@@.@");
    click(panel().button("Close"));
    EXPECT_EQ(stored(3, 1), "System.Logon;@@.@");
    // The line enable has no format.
    z7::test::clickCell(grid, cell(1, 1));
    EXPECT_FALSE(panel().formatBox()->isVisible());

    click(panel().button("Save"));
    // The header starts with "~" and holds the name, the trigger fields and board 2. Only the two
    // lines with content follow, each with its fields joined by "|". The line enable keeps the
    // default picture it got when it was dropped.
    EXPECT_EQ(w.project().speechReports, (std::vector<std::string> {
                                             "~Alarm|System.BootTrg|||||2",
                                             "System.SecTrg;@@@.@@|13|System.Logon;@@.@|||||||||||||",
                                             "|6||||||||||||||",
                                         }));
    EXPECT_EQ(itemsOf(panel().reportsPage()->list()), std::vector<std::string> {"Alarm"});
    const auto status = itemsOf(w.databaseTabs()->nameList(DatabaseKind::Status));
    // Saving also adds a status variable named after the report to the database's name list.
    EXPECT_NE(std::find(status.begin(), status.end(), "Alarm.DunTrg"), status.end());

    // Closed and reopened, the report shows as saved.
    click(panel().button("Cancel"));
    EXPECT_FALSE(panel().isVisible());
    panel().reportsPage()->list()->setCurrentRow(0);
    click(panel().reportsPage()->editButton());
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().nameField()->text().toStdString(), "Alarm");
    EXPECT_EQ(panel().boardBox()->value(), 2);
    EXPECT_EQ(panel().variableField(0)->text().toStdString(), "System.BootTrg");
    EXPECT_EQ(shown(2, 1), "Twelve");
    EXPECT_EQ(shown(3, 1), "System.Logon");
    EXPECT_EQ(shown(2, 2), "Five");

    w.compileClicked();
    // Waits for the compile to finish, so that its messages and the image file can be read.
    z7::test::waitForCompile(w);
    ASSERT_EQ(w.compilerStatus()->messageList()->count(), 1);
    EXPECT_EQ(w.compilerStatus()->messageList()->item(0)->text().toStdString(), "No errors");
    // One record of type 2336 and one record of type 2337 for each saved line, so two.
    EXPECT_EQ(imageLinesOfType("2336").size(), 1u);
    const auto lineRecords = imageLinesOfType("2337");
    ASSERT_EQ(lineRecords.size(), 2u);
    // Line 1: the line enable, phrase 13 (D), the variable and its picture of two and one places.
    const auto words = z7::splitFields(lineRecords[0]);
    ASSERT_GE(words.size(), 7u);
    EXPECT_EQ(words[4], "D");
    EXPECT_EQ(words[6], "FF000201");
}

TEST_F(SpeechWindow, LinesAreInsertedDeletedAndBlanked) {
    newReport();
    DropTableView* grid = panel().linesGrid();
    z7::test::dropOnCell(grid, cell(2, 1), phrase(2).get());
    z7::test::dropOnCell(grid, cell(2, 2), phrase(3).get());
    z7::test::clickCell(grid, cell(2, 1));
    click(panel().button("Insert Line"));
    EXPECT_EQ(lines()->rowCount(), 20);
    EXPECT_EQ(shown(2, 1), "");
    EXPECT_EQ(shown(2, 2), "One");
    EXPECT_EQ(shown(2, 3), "Two");
    EXPECT_EQ(shown(0, 20), "20");
    EXPECT_EQ(grid->currentIndex(), cell(2, 1));

    z7::test::clickCell(grid, cell(2, 2));
    click(panel().button("Delete Line"));
    EXPECT_EQ(lines()->rowCount(), 20);
    EXPECT_EQ(shown(2, 2), "Two");
    // Blank Cell empties both the shown and the stored value of the current cell, and marks the
    // project's entries as changed.
    click(panel().button("Blank Cell"));
    EXPECT_EQ(shown(2, 2), "");
    EXPECT_EQ(stored(2, 2), "");
    EXPECT_TRUE(window->project().entriesChanged);
}

TEST_F(SpeechWindow, RefusalsAndQuestions) {
    newReport();
    dialogs.shown.clear();
    // The "|" is refused as it is typed, leaving "Alarm", and is reported once.
    QTest::keyClicks(panel().nameField(), "Al|arm");
    EXPECT_EQ(panel().nameField()->text().toStdString(), "Alarm");
    // A board number above 8 and a non-number are both refused with the same message, leaving 0.
    z7::test::retype(panel().boardBox(), "9");
    EXPECT_EQ(panel().boardBox()->text().toStdString(), "0");
    z7::test::retype(panel().boardBox(), "two");
    EXPECT_EQ(panel().boardBox()->value(), 0);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string> {
                                 "error: The report name cannot contain the character \"|\".",
                                 "error: The board number must be a whole number from 0 to 8.",
                                 "error: The board number must be a whole number from 0 to 8.",
                             }));

    // Phrases typed into the list: what the project file could not read back is refused.
    QTableView* list = panel().phraseList();
    // Each typed phrase must either be kept in speechMessages and mark the project for saving, or
    // be refused with exactly one message, leaving the entry empty and needToSave unchanged.
    const struct {
        const char* typed;
        const char* kept;
        const char* message;
    } typed[] = {
        {"~Pump", "", "error: A phrase cannot begin with the character \"~\"."},
        {"!Pump", "", "error: A phrase cannot begin with the character \"!\"."},
        {"P|ump", "", "error: A phrase cannot contain the character \"|\"."},
        {"P", "", "error: A phrase must have at least two characters."},
        {"Pump", "Pump", nullptr},
    };
    for (const auto& t : typed) {
        dialogs.shown.clear();
        // Cleared on each pass so that every case shows only its own effect on needToSave.
        window->project().needToSave = false;
        // Row 39 is phrase 40, hence index 40 in speechMessages below.
        z7::test::typeIntoCell(list, phrases()->index(39, 1), t.typed);
        EXPECT_EQ(window->project().speechMessages[40], t.kept) << t.typed;
        EXPECT_EQ(phrases()->index(39, 1).data().toString().toStdString(), t.kept) << t.typed;
        EXPECT_EQ(dialogs.shown, t.message ? std::vector<std::string> {t.message} : std::vector<std::string> {}) << t.typed;
        EXPECT_EQ(window->project().needToSave, t.message == nullptr) << t.typed;
    }

    // The format box refuses a "|" as it is typed.
    z7::test::dropOnCell(panel().linesGrid(), cell(2, 1), variable("System.Logon").get());
    z7::test::clickCell(panel().linesGrid(), cell(2, 1));
    dialogs.shown.clear();
    panel().formatField()->selectAll();
    QTest::keyClicks(panel().formatField(), "@@|@");
    // Only the "|" is dropped, so "@@|@" is left as "@@@".
    EXPECT_EQ(panel().formatField()->text().toStdString(), "@@@");
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: The format cannot contain the character \"|\"."});

    dialogs.shown.clear();
    panel().nameField()->setText("A");
    panel().editor().setName("A");
    // A one-character name is refused on Save as unnamed, and focus returns to the name field.
    click(panel().button("Save"));
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: You must name the report before saving"});
    EXPECT_EQ(QApplication::focusWidget(), panel().nameField());

    dialogs.shown.clear();
    // The first Cancel is answered No and keeps the panel open. The second is answered Yes, so the
    // panel closes and hides the format box. Both ask the same question.
    dialogs.confirmAnswers = {false, true};
    click(panel().button("Cancel"));
    EXPECT_TRUE(panel().isVisible());
    click(panel().button("Cancel"));
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(panel().formatBox()->isVisibleTo(&panel()));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(2, "confirm: One or more entries has changed, OK to abandon?"));
}

TEST_F(SpeechWindow, DeleteAsksFirstAndNeedsASelection) {
    // Two reports, each a "~" header followed by one line. The page lists them by name in sorted
    // order, so Gone comes before Keep.
    window->project().speechReports = {"~Keep|||||1", "|5|", "~Gone|||||1", "|6|"};
    window->rebuildProjectLists();
    TableListPage* page = panel().reportsPage();
    openLibraryPage(page);
    EXPECT_EQ(itemsOf(page->list()), (std::vector<std::string> {"Gone", "Keep"}));

    click(page->editButton());
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: You must first select an entry"});
    dialogs.shown.clear();
    // Delete asks for confirmation before it checks for a selection, so both dialogs appear.
    click(page->deleteButton());
    EXPECT_EQ(dialogs.shown, (std::vector<std::string> {"confirm: Confirm OK to delete?", "error: You must first select an entry"}));

    page->list()->setCurrentRow(0);
    dialogs.shown.clear();
    // Row 0 is Gone. The first delete is declined and changes nothing. The second removes Gone's
    // header together with its line.
    dialogs.confirmAnswers = {false, true};
    click(page->deleteButton());
    EXPECT_EQ(window->project().speechReports.size(), 4u);
    click(page->deleteButton());
    EXPECT_EQ(window->project().speechReports, (std::vector<std::string> {"~Keep|||||1", "|5|"}));
    EXPECT_EQ(itemsOf(page->list()), std::vector<std::string> {"Keep"});
}

class SpeakButton : public SpeechWindow {
protected:
    // A stand-in synthesizer that records how it was started and what it was told to say.
    QString fakeSynthesizer() {
        // The script writes its arguments to args.txt and its standard input to said.txt, both
        // beside itself, so the test can read what the panel passed to it.
        dir.write("fake-espeak", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args.txt\"\ncat > \"$(dirname \"$0\")/said.txt\"\n");
        // owner_all includes execute permission, which the process start needs.
        std::filesystem::permissions(dir.file("fake-espeak"), std::filesystem::perms::owner_all);
        return QString::fromStdString(dir.file("fake-espeak"));
    }
};

TEST_F(SpeakButton, WithoutASynthesizerTheButtonIsDisabledWithAHint) {
    QString asked;
    // The lookup runs at once for the synthesizer's name. An empty path disables Speak and sets
    // the install hint as its tooltip.
    panel().useProgramLookup([&](const QString& name) {
        asked = name;
        return QString();
    });
    EXPECT_EQ(asked.toStdString(), "espeak-ng");
    EXPECT_FALSE(panel().button("Speak")->isEnabled());
    EXPECT_EQ(panel().button("Speak")->toolTip().toStdString(), "Install espeak-ng to hear report lines");
}

TEST_F(SpeakButton, SaysTheChosenLineAsTheControllerWill) {
    const QString program = fakeSynthesizer();
    panel().useProgramLookup([&](const QString&) { return program; });
    ASSERT_TRUE(panel().button("Speak")->isEnabled());
    newReport();
    DropTableView* grid = panel().linesGrid();
    z7::test::dropOnCell(grid, cell(1, 1), variable("System.SecTrg").get());
    z7::test::dropOnCell(grid, cell(2, 1), phrase(13).get());
    z7::test::dropOnCell(grid, cell(3, 1), variable("System.Logon").get());
    z7::test::dropOnCell(grid, cell(4, 1), phrase(33).get());
    z7::test::dropOnCell(grid, cell(6, 1), phrase(2).get());  // after an empty cell: never said

    z7::test::clickCell(grid, cell(2, 1));
    // The line enable in column 1 is not spoken. Columns 2 to 4 are joined by spaces and sent on
    // standard input, which --stdin asks for.
    click(panel().button("Speak"));
    QProcess* process = panel().synthesizer().process();
    ASSERT_NE(process, nullptr);
    // Waiting for the process to finish lets the script write both files before they are read.
    ASSERT_TRUE(process->waitForFinished(10000));
    EXPECT_EQ(dir.read("said.txt"), "Twelve System.Logon Point");
    EXPECT_EQ(dir.read("args.txt"), "--stdin\n");

    // An empty line has nothing to say.
    z7::test::clickCell(grid, cell(2, 2));
    click(panel().button("Speak"));
    // An empty line beeps once and starts no process, so process() still returns the earlier one.
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(panel().synthesizer().process(), process);
}

}  // namespace
