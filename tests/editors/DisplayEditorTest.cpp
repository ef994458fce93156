/*
 * Drives DisplayEditor, which edits project.displays, through scripted dialogs that record each
 * shown message with its kind and answer confirmations from a queue. The tests cover new, edit,
 * save, cancel and delete, plus slot and trigger drops on the caret line. They also cover
 * characters refused in display text, the display list ordered by port and number, and field
 * parsing of text lines. A saved display is stored as a "~" header line followed by one line per
 * text row with ten slot entries.
 */
#include "editors/DisplayEditor.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace z7 {
namespace {

class DisplayEditorTest : public ::testing::Test {
protected:
    Project project;
    test::ScriptedDialogs dialogs;
    DisplayEditor editor {project, dialogs};

    // Mimics a user creating a display; lines of text are separated by \r\n, as the editor
    // expects.
    void typeDisplay(const std::string& name, int port, int number, const std::string& text) {
        editor.newDisplay();
        editor.header().name = name;
        editor.header().port = port;
        editor.header().number = number;
        editor.setText(text);
    }
};

TEST_F(DisplayEditorTest, SaveResetsSlotsPastTheFieldCountAndAppendsTheDisplay) {
    project.displays = {"~Other|0|1|0|T.Trig|", "Hello|1|2|3|4|5|6|7|8|9|10"};
    typeDisplay("Tank", 0, 2, "Level @@@.@ ft\r\nFlow @@.@ @@@@ gal\r\nEnd");
    // "Level @@@.@ ft" plus \r\n is 16 characters, so offset 16 is the first character of the
    // second line.
    editor.moveCaret(16);  // on the second line
    ASSERT_EQ(editor.caretLine(), 1);
    // Drops at 5, 18, 31 and 44 reach slots 0 to 3, and 130 lies past the last slot. The second
    // line has only two fields, so save keeps Var.Out0 and Var.Out1 and resets slots 2 and 3 to
    // the placeholders 3 and 4.
    for (int slot = 0; slot < 4; ++slot) editor.dropOnSlot(slot * 13 + 5, "Var.Out" + std::to_string(slot));
    editor.dropOnSlot(130, "Ignored");
    editor.dropOnTrigger("Tank.Trig");
    ASSERT_TRUE(editor.save());
    // Lines that received no drops keep the placeholders 1 to 10, and the new display goes after
    // the existing ones.
    EXPECT_EQ(project.displays, (std::vector<std::string> {
                                    "~Other|0|1|0|T.Trig|",
                                    "Hello|1|2|3|4|5|6|7|8|9|10",
                                    "~Tank|0|2|0|Tank.Trig|",
                                    "Level @@@.@ ft|1|2|3|4|5|6|7|8|9|10",
                                    "Flow @@.@ @@@@ gal|Var.Out0|Var.Out1|3|4|5|6|7|8|9|10",
                                    "End|1|2|3|4|5|6|7|8|9|10",
                                }));
    EXPECT_FALSE(editor.visible());
    EXPECT_TRUE(project.needToSave);
    // Other (port 0, number 1) lists before Tank (0, 2) under one port heading.
    EXPECT_EQ(editor.displayList(), (std::vector<std::string> {"Port 0...", "Other", "Tank"}));

    // Saving again under the same name replaces it at the end of the list.
    editor.editDisplay("Other");
    EXPECT_EQ(editor.textLines(), std::vector<std::string> {"Hello"});
    EXPECT_EQ(editor.lineVariables(0)[0], "1");
    ASSERT_TRUE(editor.save());
    // Tank's header and three text lines now take indices 0 to 3, so the re-saved Other begins at
    // 4.
    EXPECT_EQ(project.displays[0], "~Tank|0|2|0|Tank.Trig|");
    EXPECT_EQ(project.displays[4], "~Other|0|1|0|T.Trig|");
}

TEST_F(DisplayEditorTest, EditLoadsHeaderTextAndSlots) {
    project.displays = {"~Pumps|3|7|2|P.Trig|", "Run @@ x|Pump.Run|2|3|4|5|6|7|8|9|10", "@T|Trend1|2|3|4|5|6|7|8|9|10"};
    // A port heading names no display, so the editor stays closed.
    editor.editDisplay("Port 0...");  // a port line matches nothing
    EXPECT_FALSE(editor.visible());
    editor.editDisplay("Pumps");
    EXPECT_TRUE(editor.visible());
    EXPECT_EQ(editor.header().port, 3);
    EXPECT_EQ(editor.header().number, 7);
    // Font code 2 in the header shows as 40 points.
    EXPECT_EQ(editor.fontPoints(), 40);
    EXPECT_EQ(editor.header().trigger, "P.Trig");
    EXPECT_EQ(editor.textLines(), (std::vector<std::string> {"Run @@ x", "@T"}));
    EXPECT_EQ(editor.caretSlots()[0], "Pump.Run");
    // "Run @@ x" plus \r\n is 10 characters, so offset 10 puts the caret on the @T line and shows
    // its slots.
    editor.moveCaret(10);
    EXPECT_EQ(editor.caretSlots()[0], "Trend1");
    EXPECT_FALSE(editor.changed());
}

TEST_F(DisplayEditorTest, MessagesForNamesSelectionDeleteAndCancel) {
    // Three saves fail: a one-character name, a name containing a bar, and text containing a bar.
    // Nothing is stored, and the first message shown is the naming one.
    typeDisplay("T", 0, 1, "x");
    EXPECT_FALSE(editor.save());
    typeDisplay("Ta|b", 0, 1, "x");
    EXPECT_FALSE(editor.save());
    typeDisplay("Tab", 0, 1, "a|b");
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(project.displays.empty());
    editor.editDisplay("");
    EXPECT_EQ(dialogs.shown.front(), "error: You must name the display before saving");
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select an entry");

    project.displays = {"~A1|0|1|0||", "x|1|2|3|4|5|6|7|8|9|10", "~B1|0|2|0||", "y|1|2|3|4|5|6|7|8|9|10"};
    // Answers are used in order: the first delete is declined, and the second removes the header
    // together with its text line.
    dialogs.confirmAnswers = {false, true};
    editor.deleteDisplay("A1");
    EXPECT_EQ(project.displays.size(), 4u);
    editor.deleteDisplay("A1");
    EXPECT_EQ(project.displays, (std::vector<std::string> {"~B1|0|2|0||", "y|1|2|3|4|5|6|7|8|9|10"}));

    // A font change, a slot drop and a trigger drop each mark the display changed, so the first
    // cancel asks and the refusal keeps the editor open.
    for (int edit = 0; edit < 3; ++edit) {
        editor.editDisplay("B1");
        if (edit == 0) editor.setFont(1);
        if (edit == 1) editor.dropOnSlot(0, "V.Out");
        if (edit == 2) editor.dropOnTrigger("T.Trig");
        dialogs.confirmAnswers = {false};
        EXPECT_FALSE(editor.cancel()) << edit;
        EXPECT_TRUE(editor.cancel());
        EXPECT_FALSE(editor.visible());
    }
}

TEST_F(DisplayEditorTest, FirstNewIsDisplayZeroOfPortZeroAndNumbersStayListed) {
    editor.newDisplay();
    EXPECT_EQ(editor.header().port, 0);
    EXPECT_EQ(editor.header().number, 0);
    // A second new display counts on from the number the first one took.
    editor.newDisplay();
    EXPECT_EQ(editor.header().number, 1);
    // Past the last number a display would vanish from the list and the image.
    editor.header().number = MaxDisplayNumber;
    editor.newDisplay();
    EXPECT_EQ(editor.header().number, MaxDisplayNumber);
}

TEST_F(DisplayEditorTest, TildeAtALineStartAndBarsAreRefused) {
    const struct {
        char c;
        std::size_t column;
        bool refused;
    } typed[] = {{'|', 0, true}, {'|', 5, true}, {'~', 0, true}, {'~', 1, false}, {'a', 0, false}, {'@', 0, false}};
    // A bar is refused in any column, a tilde only in column 0.
    for (const auto& t : typed) EXPECT_EQ(refusedWhenTyped(t.c, t.column), t.refused) << t.c << t.column;
    // withoutRefused drops every bar and each tilde at a line start, so "~~d" loses both tildes.
    // The second argument is the starting column, so starting at column 3 the leading tilde stays.
    EXPECT_EQ(withoutRefused("~a|b~\r\n~c\n~~d", 0), "ab~\r\nc\nd");
    EXPECT_EQ(withoutRefused("~x", 3), "~x");

    // Pasted or put together by deleting the first character: Save refuses it and keeps the text.
    project.displays = {"~Keep|0|4|0||", "k|1|2|3|4|5|6|7|8|9|10"};
    typeDisplay("Tank", 0, 1, "Level\r\n~Lost");
    // The editor stays open with the text unchanged, and no display is added.
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(dialogs.shown.back(), "error: The display text cannot begin a line with the character \"~\".");
    EXPECT_TRUE(editor.visible());
    EXPECT_EQ(editor.textLines()[1], "~Lost");
    EXPECT_EQ(project.displays.size(), 2u);
    editor.setText("Level\r\n~");
    EXPECT_FALSE(editor.save());
    // A tilde later in the line is allowed.
    editor.setText("Level\r\n x~");
    EXPECT_TRUE(editor.save());
    // Tank (port 0, number 1) lists before Keep (number 4).
    EXPECT_EQ(displayListLines(project.displays), (std::vector<std::string> {"Port 0...", "Tank", "Keep"}));
}

TEST_F(DisplayEditorTest, SaveWarnsOfALineTooLongForDownloadAndStoresIt) {
    // 17 characters of FLASH addresses and codes, ten slots of up to 8 digits and separators, "|\\".
    std::string fits;
    for (int field = 0; field < 10; ++field) fits += "@ ";
    // That leaves 248 − 17 − 90 − 2 = 139 characters: 20 in the "@ " pairs and 119 x. This is
    // exactly the download limit with ten bound slots.
    fits += std::string(248 - 17 - 10 * 9 - 2 - fits.size(), 'x');
    typeDisplay("Wide", 0, 1, fits);
    editor.moveCaret(0);
    for (int slot = 0; slot < 10; ++slot) editor.dropOnSlot(slot * 13, "Var.Out" + std::to_string(slot));
    ASSERT_TRUE(editor.save());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();

    editor.editDisplay("Wide");
    // One character more is over the limit, yet save still stores the line and only warns.
    editor.setText(fits + "y");
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"warning: Line too long for download in display Wide"});
    EXPECT_EQ(project.displays[1].substr(0, fits.size() + 1), fits + "y");

    // Free slots take no address, so the same text with its slots free fits.
    dialogs.shown.clear();
    typeDisplay("Free", 0, 2, fits + std::string(80, 'y'));
    ASSERT_TRUE(editor.save());
    EXPECT_TRUE(dialogs.shown.empty());
}

// Of two displays with the same port and number, the later one wins, so Later (2,5) lists and
// First does not. Big with number 101 and Far on port 26 stay off the list, though Port 1 still
// gets a heading.
TEST_F(DisplayEditorTest, IndexByPortAndNumber) {
    project.displays = {"~First|2|5|0||", "a|1|2|3|4|5|6|7|8|9|10", "~Main|0|1|0||", "~Later|2|5|0||", "~Far|26|1|0||",
                        "~Big|1|101|0||", "~Second|2|3|0||"};
    EXPECT_EQ(displayListLines(project.displays),
              (std::vector<std::string> {"Port 0...", "Main", "Port 1...", "Port 2...", "Second", "Later"}));
    // Removing First takes its header and text line; a second try finds nothing and returns false.
    EXPECT_TRUE(removeDisplay(project.displays, "First"));
    EXPECT_EQ(project.displays[0], "~Main|0|1|0||");
    EXPECT_FALSE(removeDisplay(project.displays, "First"));
}

TEST_F(DisplayEditorTest, FieldsOfADisplayText) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Flow @@@.@ gal", {"@@@.@"}},
        {"@T trend @E @H@V", {"@T", "@E", "@H", "@V"}},
        {"a@b @.@ @", {"@b", "@.@", "@"}},
        {"no fields.", {}},
    };
    // In these cases a field starts at @ and runs over further @ and dots, or takes one letter
    // after it. So "a@b" gives @b, "@H@V" gives two fields, and a lone @ counts.
    for (const auto& [text, fields] : cases) EXPECT_EQ(displayFields(text), fields) << text;
}

}  // namespace
}  // namespace z7
