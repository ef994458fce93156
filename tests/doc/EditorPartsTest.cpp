/*
 * Runs single document parts in isolation. run builds a DocumentContext from the project, the test
 * module library, a shared intro with D, T, L, X and V sections, and an output vector. It then
 * calls one append*Part function and returns what that part wrote. Each part shown writes its
 * intro body first, so the expected lists begin with it, except the speech part, which writes
 * nothing when there are no reports. The expected lines fix column widths, padding, truncation and
 * placeholders exactly.
 */
#include "doc/DocumentParts.h"

#include "DocFixture.h"

#include <gtest/gtest.h>

using namespace z7;
using test::tlmRow;

namespace {

using Lines = std::vector<std::string>;

const DocIntro intro = DocIntro::fromLines({"!D x", "<D>", "!T x", "<T>", "!L x", "<L>", "!X x", "<X>", "!V x", "<V>"});

// The part is a plain function pointer, so any append*Part with this signature can be run against
// the same library and intro.
Lines run(void (*part)(DocumentContext&), const Project& project) {
    const ModuleLibrary library = test::docLibrary();
    Lines output;
    DocumentContext doc {project, library, intro, {}, output};
    part(doc);
    return output;
}

std::string dots(std::size_t n) { return std::string(n, '.'); }
std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(DisplayPart, IndexOrderFontsSlotsAndContinuation) {
    Project project;
    const std::string longText = "Wet well level and both pump run times, shown on one line @@.@ @@@";  // 66 characters
    const std::string longerText = longText + " and some more text";                                  // 85 characters
    // Displays are printed by port, so First on port 0 comes before Second on port 1 whatever
    // their order in the list. Gone, on port 26, and its text are not printed.
    project.displays = {
        "~Second|1|0|1|TRIG2|", "Flow @@@.@ gpm|FLOW.Rate|2|3|4|5|6|7|8|9|10",
        "~First|0|5|2|TRIG1|", "Short @@@|AB|X.Late|3|4|5|6|7|8|9|10",
        longerText + "|LONG.Name.One|LONG.Name.Two|3|4|5|6|7|8|9|10",
        longText + "|LONG.Name.One|LONG.Name.Two|3|4|5|6|7|8|9|10",
        "~Gone|26|1|0|T|", "Never shown|X.Y|2|3|4|5|6|7|8|9|10",
        "Port 0...First",  // a stray line is text of the display above
        "~First|0|9|0|OTHER|", "Not shown either|2|3|4|5|6|7|8|9|10",
    };
    // Text is padded with dots to 45 characters. The two-letter AB in the only slot prints no
    // name, and X.Late, beyond the slots, prints nothing. Font field 2 prints as 4X here, and 1 as
    // 2X below.
    const Lines first {
        "", "",
        "DISPLAY NAME=First  Port=0  DSP#=5  Font=4X  Trigger=TRIG1",
        "",
        "  Short @@@" + dots(36),
        "  " + longerText,
        "     ...  LONG.Name.One  LONG.Name.Two",
        "  " + longText + "  LONG.Name.One",
        "     ...  LONG.Name.Two",
    };
    Lines expected {"<D>"};
    // The display on port 0, number 9 is read from the first header named First.
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), {"", "", "DISPLAY NAME=Second  Port=1  DSP#=0  Font=2X  Trigger=TRIG2", "",
                                     "  Flow @@@.@ gpm" + dots(31) + "  FLOW.Rate"});
    EXPECT_EQ(run(appendDisplayPart, project), expected);
}

TEST(TelemetryPart, RxArraysWithoutTxArrays) {
    Project project;
    project.rxRows = {tlmRow("3", "12", "Us", "1", "-", "TANK.Level", "1.0", "Float"),
                      tlmRow("3", "12", "Us", "3", "-", "TANK.Flow", "", "Integer"),
                      tlmRow("4", "12", "Us", "1", "1", "TANK.Pump1", "", "Status"),
                      tlmRow("4", "12", "Us", "", "", "", "", "")};
    // The row is padded to 60 characters before the multiplier; an empty multiplier is padded to
    // the width of "1.0".
    const std::string row1 = "  Port=3  Src=12  Dest=Us  Wd=1  Bit=-  TANK.Level";
    // A change of port starts a new group after a blank line, and the row with an empty word is
    // left out.
    const Lines expected {
        "<T>", "", "RX ARRAYS:", "",
        row1 + blanks(60 - row1.size()) + "  Mult=1.0" + "  Float",
        "  Port=3  Src=12  Dest=Us  Wd=3  Bit=-  TANK.Flow" + blanks(11) + "  Mult=" + blanks(3) + "  Integer",
        "",
        "  Port=4  Src=12  Dest=Us  Wd=1  Bit=1  TANK.Pump1" + blanks(10) + "  Mult=" + blanks(3) + "  Status",
    };
    EXPECT_EQ(run(appendTelemetryPart, project), expected);
}

TEST(TelemetryPart, SingleRowTableIsLeftOutLikeTheCompilerDoes) {
    Project project;
    project.txRows = {tlmRow("1", "Us", "5", "1", "-", "A.Value", "", "Float")};
    project.rxRows = {tlmRow("1", "5", "Us", "1", "-", "RX.One", "", "Float")};
    // A TX or RX list with a single row prints nothing but the intro body; the second TX row makes
    // both TX rows appear.
    EXPECT_EQ(run(appendTelemetryPart, project), (Lines {"<T>"}));
    project.txRows.push_back(tlmRow("1", "Us", "5", "3", "-", "B.Value", "", "Float"));
    const Lines lines = run(appendTelemetryPart, project);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "TX ARRAYS:");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[4].substr(0, 40), "  Port=1  Src=Us  Dest=5  Wd=3  Bit=-  B");
}

TEST(LadderPart, ContactWiresAndCoilWithDelays) {
    Project project;
    LadderRung& rung = project.ladderRows[0];
    rung.kinds = {8, 2, 2, 2, 2, 2, 2, 9};
    rung.texts[0] = "PUMP.Run";
    rung.texts[7] = "PUMP.Coil";
    rung.onDelay = "5";
    rung.offDelay = "PUMP.Off";
    // The contact and coil names sit in 12-character columns over their drawing, and the delays
    // print as stored after ON= and OFF=.
    const Lines expected {
        "<L>",
        "  PUMP.Run    " + blanks(72) + "PUMP.Coil   ",
        "-----| |----" + std::string(72, '-') + "( ) ON=5 OFF=PUMP.Off",
    };
    EXPECT_EQ(run(appendLadderPart, project), expected);
}

TEST(LadderPart, BranchFromTheRungAboveEvenWhenThatRungIsNotDrawn) {
    Project project;
    auto& rows = project.ladderRows;
    rows[0].kinds = {8, 4, 2, 2, 2, 2, 2, 9};
    rows[0].texts[0] = "VERY.LONG.CONTACT.NAME";
    rows[0].texts[7] = "A.Coil";
    rows[1].kinds = {1, 3, 0, 0, 0, 0, 0, 0};  // not drawn: its first cell is blank
    rows[1].texts[1] = "HIDDEN";
    rows[2].kinds = {7, 6, 0, 0, 0, 0, 0, 0};
    rows[2].texts[0] = "B.Run";
    rows[2].texts[1] = "REPLACED";
    // The contact name is cut to 11 characters, and empty delays print 0. The vertical line from
    // rung 1 is carried through the undrawn rung 2 into rung 3, where REPLACED is not printed.
    const Lines expected {
        "<L>",
        "  VERY.LONG.C " + blanks(72) + "A.Coil      ",
        "-----| |----------*-----" + std::string(60, '-') + "( ) ON=0 OFF=0",
        "  B.Run           |       " + blanks(72),
        "-----|/|----------|     " + blanks(72),
    };
    EXPECT_EQ(run(appendLadderPart, project), expected);
}

TEST(TablePart, HeadingRowsAndPlaceholders) {
    Project project;
    project.tables = {"~T1|SEL|WSEL|WTRIG|2|2|20|0|$0|$0|", "Integer|R1|IN.Value|1|ABCDEFGHIJKLM|R1.TBL|",
                      "Float||||2.5|.TBL|", "~EMPTY|S|||0|1|20|0|$0|$0|"};
    // Each cell is ten characters plus a blank, so ABCDEFGHIJKLM is cut to ten. An empty read name
    // or write source prints "---" and an empty cell prints RAM. A table with no rows gets no
    // heading row, and every table ends with two empty lines.
    const Lines expected {
        "<X>",
        "TABLE NAME=T1  Read column ctrl=SEL  Write column ctrl=WSEL",
        "Write trigger=WTRIG  #Rows=2  #Cols=2  #Output chars/string=20",
        "ROW  TYPE      READNAME   WRITESRC   1          2           OUTPUT",
        "1   Integer    R1         IN.Value   1          ABCDEFGHIJ R1.TBL     ",
        "2   Float      ---        ---        RAM        2.5        .TBL       ",
        "", "",
        "TABLE NAME=EMPTY  Read column ctrl=S  Write column ctrl=",
        "Write trigger=  #Rows=0  #Cols=1  #Output chars/string=20",
        "", "",
    };
    EXPECT_EQ(run(appendTablePart, project), expected);
}

TEST(TablePart, RowNumbersFromTenLoseTheirExtraBlank) {
    Project project;
    project.tables = {"~T|S|||11|1|20|0|$0|$0|"};
    for (int r = 1; r <= 11; ++r) project.tables.push_back("Integer|R" + std::to_string(r) + "||" + std::to_string(r) + "|R.TBL|");
    const Lines lines = run(appendTablePart, project);
    // The 17 lines are the intro body, two header lines, the heading row, eleven rows and two
    // empty lines, so lines[12] is row 9.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[4].substr(0, 8), "1   Inte");
    EXPECT_EQ(lines[12].substr(0, 8), "9   Inte");
    EXPECT_EQ(lines[13].substr(0, 8), "10  Inte");
}

TEST(TablePart, DamagedColumnCountIsBounded) {
    Project project;
    project.tables = {"~T|S|||1|99999999|20|0|$0|$0|", "Integer|R||1|R.TBL|"};
    const Lines lines = run(appendTablePart, project);
    ASSERT_EQ(lines.size(), 7u);
    // The columns are capped at 1000. The row then has a four-character number plus 1004
    // eleven-character fields (type, read name, write source, 1000 cells, output), so 4 + 11*1004
    // = 11048.
    EXPECT_EQ(lines[4].size(), 4 + 11 * (3 + 1000 + 1));
}

TEST(SpeechPart, PhrasesAndReports) {
    Project project;
    project.speechMessages[40] = "Pump";
    project.speechMessages[41] = "A";      // one character: not listed
    project.speechMessages[255] = "Last";  // beyond the listed phrases
    project.speechReports = {"~R1|TRIG|STOP|LT|LS|ST|2",
                             "EN.Bit|40|2|PUMP.Level;@@@.@@|" + std::string(10, '|') + "7|",
                             "E|1|2|3|4|5|6|7|8|9|10|11|12|13|14|",
                             "~R2||||||0",
                             "|300|"};
    Lines expected {"<V>"};
    // Phrases 1 through 34 are always listed, even when empty.
    for (int m = 1; m <= 34; ++m) expected.push_back(std::to_string(m) + " " + project.speechMessages[static_cast<std::size_t>(m)]);
    expected.insert(expected.end(), {
        "40 Pump", " ", " ", "REPORTS:", " ",
        "RPT NAME=R1, RPT Trig=TRIG, RPT STOP=STOP, LINE Trig=LT, LINE SEL=LS, SCAN Trig=ST, BOARD=2",
        "1 {EN.Bit} Pump One {PUMP.Level;@@@.@@} Six ",
        "2 {E} Zero One Two Three Four Five Six Seven Eight Nine Ten Eleven Twelve Thirteen ",
        " ", " ",
        "RPT NAME=R2, RPT Trig=, RPT STOP=, LINE Trig=, LINE SEL=, SCAN Trig=, BOARD=0",
        "1  ",
    });
    EXPECT_EQ(run(appendSpeechPart, project), expected);
}

// Cells that begin with a digit are phrase numbers read from their leading digits; a number with
// no phrase gives an empty text. Header numbers print as they are stored.
TEST(SpeechPart, PhraseNumbersFromLeadingDigitsAndTheBoardAsStored) {
    Project project;
    project.speechReports = {"~R|||||", "|1|0|256|7x|", "~S||||||03"};
    const Lines lines = run(appendSpeechPart, project);
    // The last five lines are the first report's header and line, the two separator lines, and the
    // second report's header.
    const Lines tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (Lines {"RPT NAME=R, RPT Trig=, RPT STOP=, LINE Trig=, LINE SEL=, SCAN Trig=, BOARD=", "1 Zero   Six ",
                            " ", " ", "RPT NAME=S, RPT Trig=, RPT STOP=, LINE Trig=, LINE SEL=, SCAN Trig=, BOARD=03"}));
}

TEST(DisplayPart, HeaderNumbersAsStoredAndAnUnknownFontHasNoSize) {
    Project project;
    project.displays = {"~D|03|07|5|T|", "Text|2|3|4|5|6|7|8|9|10"};
    const Lines lines = run(appendDisplayPart, project);
    ASSERT_GE(lines.size(), 4u);
    // lines[3] follows the intro body and two empty lines. Font 5 is unknown and prints empty.
    EXPECT_EQ(lines[3], "DISPLAY NAME=D  Port=03  DSP#=07  Font=  Trigger=T");
}

// A size that is not a number is printed as stored and costs the table none of its columns.
TEST(TablePart, SizesAsStoredAndColumnsFromTheirOwnField) {
    Project project;
    project.tables = {"~T|S|||x|2|0020|0|$0|$0|", "Integer|R1||1|2|R1.TBL|"};
    const Lines lines = run(appendTablePart, project);
    ASSERT_GE(lines.size(), 5u);
    // The row count x prints as stored, and the row still gets both cells because the columns are
    // read from their own field.
    EXPECT_EQ(lines[2], "Write trigger=  #Rows=x  #Cols=2  #Output chars/string=0020");
    EXPECT_EQ(lines[4], "1   Integer    R1         ---        1          2          R1.TBL     ");
}

TEST(SpeechPart, NothingWithoutReports) {
    Project project;
    // With no reports, not even the intro body is written.
    EXPECT_TRUE(run(appendSpeechPart, project).empty());
}

}  // namespace
