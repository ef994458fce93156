/*
 * Drives TelemetryWorkbox, the grid editor for TX and RX arrays. Spins choose board, port, source
 * and destination, which pick one run of project rows to show. Added rows get word and bit
 * numbers, and save writes the run back to the end of project.txRows or project.rxRows. Scripted
 * dialogs answer the confirmation asked before unsaved edits are abandoned. In these tests the
 * grid ends with an empty row, and row 0 is the header.
 */
#include "editors/TelemetryWorkbox.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace z7 {
namespace {

// Short form with bit "-" and no multiplier.
TelemetryRow tlm(std::string port, std::string src, std::string dst, std::string word, std::string name,
                 std::string type, std::string address = {}) {
    return {port, src, dst, word, "-", name, "", type, "", address};
}

class TelemetryWorkboxTest : public ::testing::Test {
protected:
    Project project;
    test::ScriptedDialogs dialogs;
    ModuleLibrary library;
    ProjectLists lists;
    // refresh is declared before box, so it is constructed before box receives it.
    ListsRefresh refresh {library, lists};
    TelemetryWorkbox box {project, dialogs, refresh};

    // Collects one column from every grid row, including the trailing empty row.
    std::vector<std::string> column(int c) const {
        std::vector<std::string> values;
        for (const WorkboxRow& row : box.rows()) values.push_back(row[static_cast<std::size_t>(c)]);
        return values;
    }
};

TEST_F(TelemetryWorkboxTest, StatusWordThenIntegerNumbering) {
    box.open(TelemetryMode::Tx);
    box.addRow(TelemetryRowType::Status16);
    box.addRow(TelemetryRowType::Integer16);
    // Sixteen status rows, one integer row and the trailing empty row.
    ASSERT_EQ(box.rows().size(), 18u);
    for (int r = 1; r <= 16; ++r) {
        EXPECT_EQ(box.row(r)[WbWd], "1");
        EXPECT_EQ(box.row(r)[WbBit], std::to_string(r));
        EXPECT_EQ(box.row(r)[WbType], "Status");
    }
    EXPECT_EQ(box.row(17)[WbWd], "2");
    EXPECT_EQ(box.row(17)[WbBit], "-");
    EXPECT_EQ(box.row(18), WorkboxRow {});
    EXPECT_TRUE(box.changed());
}

TEST_F(TelemetryWorkboxTest, WordNumbersAndModbusBits) {
    box.open(TelemetryMode::Tx);
    // A float takes words 1 and 2, so the integer is word 3 and the status word is 4.
    box.addRow(TelemetryRowType::Float32);
    box.addRow(TelemetryRowType::Integer16);
    box.addRow(TelemetryRowType::Status16);
    EXPECT_EQ(box.row(1)[WbWd], "1");
    EXPECT_EQ(box.row(2)[WbWd], "3");
    EXPECT_EQ(box.row(3)[WbWd], "4");
    EXPECT_EQ(box.row(3)[WbBit], "1");
    box.setNumbering(CellNumbering::Modbus);
    // Modbus bits count across words: (4 − 1) × 16 + 1 = 49 is the first bit of word 4, and 64 is
    // its last.
    EXPECT_EQ(box.row(3)[WbBit], "49");
    EXPECT_EQ(box.row(18)[WbBit], "64");

    box.open(TelemetryMode::Tx);
    box.setNumbering(CellNumbering::Modbus);
    box.addRow(TelemetryRowType::Integer32);
    box.addRow(TelemetryRowType::Status16);
    // A 32-bit integer also takes two words, so the status word is 3, with bits 33 to 48.
    EXPECT_EQ(box.row(2)[WbWd], "3");
    EXPECT_EQ(box.row(2)[WbBit], "33");
    EXPECT_EQ(box.row(17)[WbBit], "48");
}

TEST_F(TelemetryWorkboxTest, AddRowOpensRowsBeforeTheSelectedGroup) {
    box.open(TelemetryMode::Tx);
    box.addRow(TelemetryRowType::Integer16);
    box.addRow(TelemetryRowType::Status16);
    box.clickCell(WbName, 5);  // inside the status word
    // The float goes before the whole status word (rows 2 to 17) and pushes it to word 4. The
    // selection follows to the word's first row, and 1 + 1 + 16 + 1 rows remain.
    box.addRow(TelemetryRowType::Float32);
    EXPECT_EQ(box.row(1)[WbType], "Integer");
    EXPECT_EQ(box.row(2)[WbType], "Float");
    EXPECT_EQ(box.row(3)[WbType], "Status");
    EXPECT_EQ(box.row(3)[WbWd], "4");
    EXPECT_EQ(box.selectedRow(), 3);
    EXPECT_EQ(box.rows().size(), 19u);
}

TEST_F(TelemetryWorkboxTest, DeleteRowRemovesAWholeStatusWordOrOneRow) {
    box.open(TelemetryMode::Tx);
    box.addRow(TelemetryRowType::Integer16);
    box.addRow(TelemetryRowType::Status16);
    box.addRow(TelemetryRowType::Float32);
    box.clickCell(WbType, 9);
    // Row 9 lies in the status word, so all sixteen rows go and the float moves up to word 2.
    box.deleteRow();
    EXPECT_EQ(column(WbType), (std::vector<std::string> {"Integer", "Float", ""}));
    EXPECT_EQ(box.row(2)[WbWd], "2");
    box.clickCell(WbType, 1);
    box.deleteRow();
    box.deleteRow();
    EXPECT_EQ(column(WbType), (std::vector<std::string> {""}));
    box.clickCell(WbType, 0);  // header
    box.deleteRow();
    // Deleting with the header selected removes nothing and moves the selection to row 1.
    EXPECT_EQ(box.selectedRow(), 1);
    box.deleteRow();  // the empty last row stays
    EXPECT_EQ(box.rows().size(), 1u);
}

TEST_F(TelemetryWorkboxTest, StartsOnBoardOnePortOne) {
    EXPECT_EQ(box.spin(TelemetrySpin::Board), 1);
    EXPECT_EQ(box.spin(TelemetrySpin::Port), 1);
    box.open(TelemetryMode::Tx);
    box.addRow(TelemetryRowType::Integer16);
    box.save();
    ASSERT_EQ(project.txRows.size(), 1u);
    // The channels in these tests follow 3 × board + port − 1: board 1 port 1 is 3, board 2 port 2
    // is 7, and board 0 port 3 is 2.
    EXPECT_EQ(project.txRows[0][TlmPort], "3");
    EXPECT_EQ(telemetryArrayList(project.txRows), std::vector<std::string> {"Brd 1, Prt 1, Src Us, Dst Us"});
}

TEST_F(TelemetryWorkboxTest, RxNamesCarryTheSourceUnlessSpecialOrDotted) {
    box.changeSpin(TelemetrySpin::Board, 0);
    box.changeSpin(TelemetrySpin::Source, 7);
    box.open(TelemetryMode::Rx);
    box.addRow(TelemetryRowType::Integer16);
    box.addRow(TelemetryRowType::Integer16);
    box.addRow(TelemetryRowType::Integer16);
    box.clickCell(WbName, 1);
    box.typeRcvName("Temp");
    box.clickCell(WbName, 2);
    // Leaving the cell commits the typed name, adding the source number 7 because the name has no
    // dot.
    EXPECT_EQ(box.row(1)[WbName], "Temp.7");
    box.typeRcvName("Temp.x");
    box.clickCell(WbName, 3);
    EXPECT_EQ(box.row(2)[WbName], "Temp.x");
    box.showSpecialFields();
    box.chooseSpecialField("GlobalRTC");
    // A chosen special field keeps its name as is, and new RX rows are saved with address $0.
    box.save();
    EXPECT_EQ(box.row(3)[WbName], "GlobalRTC");
    ASSERT_EQ(project.rxRows.size(), 3u);
    EXPECT_EQ(project.rxRows[0], tlm("0", "7", "Us", "1", "Temp.7", "Integer", "$0"));
    EXPECT_EQ(project.rxRows[2][TlmName], "GlobalRTC");
}

TEST_F(TelemetryWorkboxTest, SaveMovesTheArrayToTheEndAndKeepsAddressesWhenUnchanged) {
    project.rxRows = {tlm("2", "Us", "Us", "1", "A.3", "Integer", "40F000"), tlm("5", "Us", "Us", "1", "B", "Float", "1040F004"),
                      tlm("2", "Us", "Us", "2", "C", "Integer", "40F008")};
    box.changeSpin(TelemetrySpin::Board, 0);
    box.open(TelemetryMode::Rx);  // channel 0
    EXPECT_EQ(box.rows().size(), 1u);
    box.changeSpin(TelemetrySpin::Port, 3);
    // Port 3 on board 0 is channel 2. Only A.3 forms the first run, because B on channel 5
    // separates it from C.
    ASSERT_EQ(box.rows().size(), 2u);  // the first run of channel 2 only
    EXPECT_EQ(box.row(1)[WbAddress], "40F000");
    box.save();
    ASSERT_EQ(project.rxRows.size(), 3u);
    EXPECT_EQ(project.rxRows[0][TlmName], "B");
    EXPECT_EQ(project.rxRows[1][TlmName], "C");
    // The run is taken out and appended, keeping its address because the row was not changed.
    EXPECT_EQ(project.rxRows[2][TlmName], "A.3");
    EXPECT_EQ(project.rxRows[2][TlmAddress], "40F000");
    EXPECT_TRUE(project.needToSave);

    // C has joined the saved run of channel 2: the grid shows it, so a second save keeps it.
    ASSERT_EQ(box.rows().size(), 3u);
    // C and A.3 now stand together, so the grid loads both as one run.
    EXPECT_EQ(box.row(1)[WbName], "C");
    box.clickCell(WbMult, 2);
    EXPECT_TRUE(box.multiplierVisible());
    box.chooseMultiplier(0);
    EXPECT_EQ(box.row(2)[WbMult], ".0001");
    box.save();
    ASSERT_EQ(project.rxRows.size(), 3u);
    EXPECT_EQ(project.rxRows[1][TlmName], "C");
    EXPECT_EQ(project.rxRows[2][TlmMult], ".0001");
    // Changing the multiplier resets that row's address to $0.
    EXPECT_EQ(project.rxRows[2][TlmAddress], "$0");
}

TEST_F(TelemetryWorkboxTest, TxDropsNamesAndSingleRowTableStillOpens) {
    box.changeSpin(TelemetrySpin::Board, 0);
    box.open(TelemetryMode::Tx);
    box.addRow(TelemetryRowType::Integer16);
    box.dropName(1, "Flow.Out");
    box.save();
    ASSERT_EQ(project.txRows.size(), 1u);
    EXPECT_EQ(project.txRows[0], tlm("0", "Us", "Us", "1", "Flow.Out", "Integer"));
    // Reopening shows the saved row plus the empty row, and saving again replaces the entry rather
    // than adding one.
    box.open(TelemetryMode::Tx);
    ASSERT_EQ(box.rows().size(), 2u);
    box.save();
    EXPECT_EQ(project.txRows.size(), 1u) << "saving again must not duplicate the entry";

    box.open(TelemetryMode::Rx);
    box.addRow(TelemetryRowType::Integer16);
    // RX rows take no dropped names.
    box.dropName(1, "Ignored");
    EXPECT_EQ(box.row(1)[WbName], "");
}

TEST_F(TelemetryWorkboxTest, KeyChangeAsksWhenEditedAndNoRestoresTheSpin) {
    box.open(TelemetryMode::Tx);
    box.addRow(TelemetryRowType::Integer16);
    dialogs.confirmAnswers = {false};
    // Declining keeps the old board value and the edited rows.
    EXPECT_FALSE(box.changeSpin(TelemetrySpin::Board, 4));
    EXPECT_EQ(box.spin(TelemetrySpin::Board), 1);
    EXPECT_EQ(box.rows().size(), 2u);
    EXPECT_EQ(dialogs.shown.back(), "confirm: One or more entries has changed, OK to abandon?");
    dialogs.confirmAnswers = {true};
    EXPECT_TRUE(box.changeSpin(TelemetrySpin::Board, 4));
    EXPECT_EQ(box.rows().size(), 1u);
    EXPECT_FALSE(box.changed());
    dialogs.shown.clear();
    // Without edits the spin changes with no question.
    EXPECT_TRUE(box.changeSpin(TelemetrySpin::Board, 5));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TelemetryWorkboxTest, ArrayListLinesAndOpeningFromThem) {
    project.txRows = {tlm("7", "Us", "255", "1", "A", "Integer"), tlm("7", "Us", "255", "2", "B", "Integer"),
                      tlm("0", "Us", "Us", "1", "C", "Integer"), tlm("7", "Us", "255", "3", "D", "Integer")};
    // Rows group by channel, source and destination in channel order, so A, B and D share one line
    // even though C stands between them.
    EXPECT_EQ(telemetryArrayList(project.txRows),
              (std::vector<std::string> {"Brd 0, Prt 1, Src Us, Dst Us", "Brd 2, Prt 2, Src Us, Dst 255"}));
    ASSERT_TRUE(box.openFromListLine(TelemetryMode::Tx, "Brd 2, Prt 2, Src Us, Dst 255"));
    EXPECT_EQ(box.spin(TelemetrySpin::Board), 2);
    EXPECT_EQ(box.spin(TelemetrySpin::Port), 2);
    EXPECT_EQ(box.spin(TelemetrySpin::Dest), 255);
    // Opening from the line sets the spins and loads only the first run, A and B, plus the empty
    // row.
    EXPECT_EQ(box.rows().size(), 3u);
    EXPECT_EQ(box.caption(), "TX Array Setup...");
    EXPECT_FALSE(box.openFromListLine(TelemetryMode::Tx, "Brd x, Prt 2"));
    project.txRows.push_back(tlm("1", "Us", "4", "1", "E", "Integer"));
    EXPECT_TRUE(box.cancel());
    // Cancel with no edits closes, and the list now includes the added channel 1 row.
    EXPECT_EQ(box.txArrayList().size(), 3u);
}

TEST_F(TelemetryWorkboxTest, ClearCellAndScaleCodes) {
    box.open(TelemetryMode::Rx);
    box.addRow(TelemetryRowType::Integer16);
    box.clickCell(WbName, 1);
    box.typeRcvName("Level");
    box.clearCell();
    EXPECT_EQ(box.row(1)[WbName], "");
    // Clearing the cell also drops the pending typed name.
    EXPECT_EQ(box.rcvName(), "");
    const std::pair<const char*, int> codes[] = {{".0001", 12}, {".001", 11}, {".01", 10}, {".1", 9}, {"1.0", 0},
                                                 {"10.0", 7},   {"100.0", 6}, {"1000.0", 5}, {"10000.0", 4},
                                                 {".00001", 13}, {"", 0},     {"2.5", 0}};
    // Each listed multiplier maps to its code; 1.0, empty text and unknown text give 0.
    for (const auto& [text, code] : codes) EXPECT_EQ(scaleCodeOf(text), code) << text;
}

}  // namespace
}  // namespace z7
