/*
 * Drives a CardCageEditor over a Project and a small ModuleLibrary, while test::ScriptedDialogs
 * records each error and confirm text shown and supplies scripted answers. The tests select
 * palette entries and place cards into slots of the project's card cage. They then read back the
 * stored codes, the drawn slot faces, and the chooser and point context that terminal clicks leave
 * behind. Card codes are written straight into project.cardCage.cages[cage][slot], so the editor's
 * view and the project's array are checked against each other. The last test checks the table that
 * maps I/O chooser items to modules, once against the shipped library.
 */
#include "cards/CardCageEditor.h"

#include "support/ScriptedDialogs.h"

#include "CardTestSupport.h"

#include <gtest/gtest.h>

namespace z7 {
namespace {

const ModuleLibrary& library() {
    // Built once, on the first call, by the lambda and then shared by every test; any load
    // messages from the three lines are dropped.
    static const ModuleLibrary lib = [] {
        ModuleLibrary l;
        std::vector<std::string> messages;
        l.loadFromLines({"1|1|Analog input 4-20|d|ICSC.Channel.Chan|ICSC.Card.Card|ICSC.Cage.Cage|FOSS.Value.Val|\\",
                         "2|1|Digital input DC|d|ICSC.Channel.Chan|ICSC.Card.Card|ICSC.Cage.Cage|DOSS.State.In|\\",
                         "56|1|DiginCount|d|ICSC.Channel.Chan|ICSC.Card.Card|ICSC.Cage.Cage|IOSS.Count.Count|\\"},
                        messages);
        return l;
    }();
    return lib;
}

// Called as io(name, definition, channel, slot, cage). So io("Pump", 2, "5", "3", "1") binds Pump
// to channel 5 of slot 3 in cage 1.
constexpr auto io = test::ioInstance;

struct CardCageEditorTest : ::testing::Test {
    Project project;
    test::ScriptedDialogs dialogs;
    // Cleared so that the instances a test appends are the only ones the editor can show on the
    // card faces.
    CardCageEditorTest() { project.clearInstances(); }
};

TEST_F(CardCageEditorTest, PaletteAndDrops) {
    CardCageEditor editor(project, library(), dialogs);
    // The palette has a fixed count of 17 entries.
    EXPECT_EQ(CardCageEditor::paletteEntries().size(), 17u);
    editor.selectPaletteEntry("Vacant");
    // Selecting an entry by its text stores its card code; Vacant is code 13, the same code a
    // Vacant drop stores later.
    EXPECT_EQ(editor.selection(), 13);

    editor.setCage(2);
    editor.selectPaletteEntry("Modem/RS232");
    // Modem/RS232 is refused outside cage 1. The editor shows exactly one error and resets the
    // selection to 0 instead of keeping the earlier Vacant.
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: This card is only allowed in first card cage."});
    EXPECT_EQ(editor.selection(), 0);
    // With selection 0, a frame drop empties the slot: the code 6 written here becomes 0, and the
    // project is marked for recompiling.
    project.cardCage.cages[2][4] = 6;
    editor.placeCard(4, CardCageEditor::DropTarget::Frame);
    EXPECT_EQ(project.cardCage.cages[2][4], 0);
    EXPECT_TRUE(project.needToCompile);

    // Cage numbers are clamped to 1 to 8: 0 reads back as 1 and 12 reads back as 8.
    editor.setCage(0);
    EXPECT_EQ(editor.cage(), 1);
    editor.setCage(12);
    EXPECT_EQ(editor.cage(), 8);
    // Slot 0 of cage 8 shows no CPU, while slot 0 of cage 1 does in
    // SlotsShowFacesAndIoModuleNames.
    EXPECT_EQ(editor.slot(0).title, "VACANT");
    EXPECT_FALSE(editor.slot(0).cpuVisible);
}

TEST_F(CardCageEditorTest, Zex3RearSlotsTakeOneCardEach) {
    CardCageEditor editor(project, library(), dialogs);
    editor.setCage(3);
    // Switching to ZEX3 returns the editor to cage 1 and disables the cage choice, so the earlier
    // setCage(3) does not hold.
    editor.setUnitType(CardCage::UnitType::ZEX3);
    EXPECT_EQ(editor.cage(), 1);
    EXPECT_FALSE(editor.cageChoiceEnabled());
    EXPECT_TRUE(editor.lcdChoiceEnabled());
    // Only some rear slots carry a caption: slot 5 has none, and slot 8 cannot be used at all.
    EXPECT_EQ(editor.slot(3).caption, "3Rear AI");
    EXPECT_EQ(editor.slot(5).caption, "");
    EXPECT_FALSE(editor.slot(8).enabled);
    using T = CardCageEditor::DropTarget;
    struct Case {
        const char* card;
        int slot;
        T target;
        int stored;
    };
    // Each case starts from code 2 in the slot; any other stored value is the code the placed card
    // received. Vacant goes into slot 3 through the List target but is refused through the Frame
    // target.
    const std::vector<Case> cases = {
        // A refused drop leaves the slot as it was (2 here).
        {"Digital inputs, 8 ch", 1, T::Frame, 2}, {"Digital inputs, 8 ch", 4, T::Frame, 6}, {"Vacant", 3, T::List, 13},
        {"Vacant", 3, T::Frame, 2},               {"Modem/RS232", 6, T::Frame, 11},       {"Z3 Relay out,4 ch", 2, T::List, 5},
    };
    for (const Case& c : cases) {
        // Reset before every case so that a refused drop shows as 2, not as the code left by the
        // previous case.
        project.cardCage.cages[1][static_cast<std::size_t>(c.slot)] = 2;
        editor.selectPaletteEntry(c.card);
        editor.placeCard(c.slot, c.target);
        EXPECT_EQ(project.cardCage.cages[1][static_cast<std::size_t>(c.slot)], c.stored) << c.card << " " << c.slot;
    }
}

TEST_F(CardCageEditorTest, SlotsShowFacesAndIoModuleNames) {
    // Codes 6, 25 and 14 go in slots 3, 5 and 6 of cage 1. The editor is built after the instances
    // so that its first drawing already sees them.
    project.cardCage.cages[1][3] = 6;
    project.cardCage.cages[1][5] = 25;
    project.cardCage.cages[1][6] = 14;
    project.appendInstance(io("Pump", 2, "5", "3", "1"));
    project.appendInstance(io("Level", 1, "2", "6", "1"));
    // Far names slot 9, past the eight slots, so only Pump and Level can appear on the faces
    // checked below.
    project.appendInstance(io("Far", 2, "9", "3", "1"));
    CardCageEditor editor(project, library(), dialogs);
    EXPECT_EQ(editor.slot(3).title, "DIGIN8");
    // Terminal rows count down from the top channel, so on this 8-channel card row = 8 - channel.
    // Pump on channel 5 sits on row 3, and row 0 is the unbound channel 8, shown as the
    // placeholder [Chan 8].
    EXPECT_EQ(editor.slot(3).terminals[3], "Pump");
    EXPECT_EQ(editor.slot(3).terminals[0], "[Chan 8]");
    EXPECT_EQ(editor.slot(5).title, "VACANT");  // code 25 drawn as Vacant, kept in the project
    EXPECT_EQ(project.cardCage.cages[1][5], 25);
    EXPECT_EQ(editor.slot(6).terminals[0], "Level");  // Combo analog input 2 is row 0
    // Lamp 7 of the code-14 card has no text and is hidden.
    EXPECT_EQ(editor.slot(6).lamps[7], "");
    EXPECT_FALSE(editor.slot(6).lampVisible[7]);
    EXPECT_TRUE(editor.slot(0).cpuVisible);
}

// Pump sits on digital input 5 and Flow on digital input 2 of slot 3; the card there changes.
TEST_F(CardCageEditorTest, ACardThatDropsPointsAsksFirst) {
    // One card change in slot 3 of cage 1, from code from to the entry card, with the scripted
    // answer and the expected outcome.
    struct Case {
        int from;
        const char* card;
        bool answer;
        const char* question;  // empty: none asked
        int stored;
        const char* row3;  // digital input 5 on an 8-channel card
        const char* row6;  // digital input 2
    };
    // Freed points are listed in channel order, each followed by the instance bound to it.
    const char* toVacant =
        "Card 3 set to \"Vacant\" frees its points Chan 2 (Flow), Chan 5 (Pump).\nChange the card?";
    const std::vector<Case> cases = {
        {6, "Vacant", false, toVacant, 6, "Pump", "Flow"},
        {6, "Vacant", true, toVacant, 13, "", ""},
        {6, "Relay outputs,8 ch", true,
         "Card 3 set to \"Relay outputs,8 ch\" frees its points Chan 2 (Flow), Chan 5 (Pump).\nChange the card?", 4,
         "[Chan 5]", "[Chan 2]"},
        {6, "Digital inputs,4 ch", true,
         "Card 3 set to \"Digital inputs,4 ch\" frees its points Chan 5 (Pump).\nChange the card?",
         7, "", "Flow"},
        {7, "Digital inputs, 8 ch", true, "", 6, "Pump", "Flow"},
        {0, "Relay outputs,8 ch", true, "", 4, "[Chan 5]", "[Chan 2]"},
        {8, "Analog inputs, 8 ch", true, "", 10, "[Chan 5]", "[Chan 2]"},  // its point is unused
        {14, "Z3 AI4/AO1", false,
         "Card 3 set to \"Z3 AI4/AO1\" frees its points DI 2 (Flow).\nChange the card?",
         14, "[DI 3]", "[Rly 2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + c.card);
        // A new project and new dialogs for each case, so no stored code or scripted answer
        // carries over into the next case.
        Project p;
        p.clearInstances();
        p.appendInstance(io("Flow", 2, "2", "3", "1"));
        p.appendInstance(io("Pump", 2, "5", "3", "1"));
        p.cardCage.cages[1][3] = c.from;
        test::ScriptedDialogs answers;
        // The single scripted answer to a confirm; cases that ask no question never use it.
        answers.confirmAnswers = {c.answer};
        CardCageEditor editor(p, library(), answers);
        editor.selectPaletteEntry(c.card);
        editor.placeCard(3, CardCageEditor::DropTarget::Frame);
        // An empty question string means no confirm may be shown at all.
        if (*c.question)
            EXPECT_EQ(answers.shown, std::vector<std::string> {std::string("confirm: ") + c.question});
        else
            EXPECT_TRUE(answers.shown.empty());
        EXPECT_EQ(p.cardCage.cages[1][3], c.stored);
        // needToSave is set exactly when the stored code changed. A refused confirm therefore
        // leaves it false.
        EXPECT_EQ(p.needToSave, c.stored != c.from);
        // After an accepted change, a freed point's row shows a [Chan n] placeholder where the new
        // card has that channel, and an empty text where it does not. The 4-channel card keeps
        // Flow on row 6.
        EXPECT_EQ(editor.slot(3).terminals[3], c.row3);
        EXPECT_EQ(editor.slot(3).terminals[6], c.row6);
    }
}

TEST_F(CardCageEditorTest, TerminalClicks) {
    // Code 6 in slot 3, 14 in slot 6 and 17 in slot 7; only channel 5 of slot 3 is bound, to Pump.
    project.cardCage.cages[1][3] = 6;
    project.cardCage.cages[1][6] = 14;
    project.cardCage.cages[1][7] = 17;
    project.appendInstance(io("Pump", 2, "5", "3", "1"));
    CardCageEditor editor(project, library(), dialogs);
    using K = TerminalAction::Kind;
    struct Case {
        int slot, row;
        K kind;
        IoChooser chooser;
        int channel;
    };
    // Each click on an unbound terminal shows the chooser for that terminal's kind and records
    // cage, slot and channel as the point context. Slot 3, row 4 is channel 4 (8 - 4), and the
    // code-14 card in slot 6 offers three different groups on different rows.
    const std::vector<Case> cases = {
        {6, 3, K::ShowChooser, IoChooser::DIGroup, 3}, {6, 1, K::ShowChooser, IoChooser::AIGroup, 1},
        {6, 7, K::ShowChooser, IoChooser::DOGroup, 1}, {3, 4, K::ShowChooser, IoChooser::DIGroup, 4},
        {7, 7, K::ShowChooser, IoChooser::AIGroup, 1},
    };
    for (const Case& c : cases) {
        const TerminalAction action = editor.pressTerminal(c.slot, c.row);
        EXPECT_EQ(action.kind, c.kind) << c.slot << " " << c.row;
        EXPECT_EQ(action.chooser, c.chooser) << c.slot << " " << c.row;
        EXPECT_EQ(editor.chooserShown(), c.chooser) << c.slot << " " << c.row;
        // ASSERT, because the context is dereferenced just below.
        ASSERT_TRUE(editor.pointContext());
        EXPECT_EQ(editor.pointContext()->channel, c.channel);
        EXPECT_EQ(editor.pointContext()->slot, c.slot);
        EXPECT_EQ(editor.pointContext()->cage, 1);
    }
    // Row 3 of slot 3 is channel 5 (8 - 3), bound to Pump, so the click opens that instance
    // instead of a chooser.
    const TerminalAction open = editor.pressTerminal(3, 3);
    EXPECT_EQ(open.kind, K::OpenInstance);
    EXPECT_EQ(open.name, "Pump");
    // Clicks that lead nowhere leave the chooser as it was.
    EXPECT_EQ(editor.pressTerminal(3, 8).kind, K::None);  // the COM row
    EXPECT_EQ(editor.pressTerminal(1, 2).kind, K::None);  // no card
    // AIGroup comes from the last table case, slot 7 row 7, so the OpenInstance click did not
    // change the chooser either.
    EXPECT_EQ(editor.chooserShown(), IoChooser::AIGroup);
    EXPECT_TRUE(dialogs.shown.empty());
    // close drops both the point context and the shown chooser.
    editor.close();
    EXPECT_FALSE(editor.pointContext());
    EXPECT_FALSE(editor.chooserShown());
}

TEST_F(CardCageEditorTest, ChoosersNameTheModuleToPlace) {
    // Code 10 in slot 2 and code 17 in slot 7, with no instances bound.
    project.cardCage.cages[1][2] = 10;
    project.cardCage.cages[1][7] = 17;
    CardCageEditor editor(project, library(), dialogs);
    using K = TerminalAction::Kind;

    EXPECT_EQ(editor.chooseIoItem(0).kind, K::None) << "no chooser shown";
    // Row 5 of this 8-channel card is channel 3 (8 - 5) and opens AIGroup.
    editor.pressTerminal(2, 5);
    EXPECT_EQ(editor.chooseIoItem(2).kind, K::None) << "AIGroup has two items";
    EXPECT_EQ(editor.chooserShown(), IoChooser::AIGroup);
    // A valid item becomes a NewInstance of the module it names. It hides the chooser but keeps
    // the point context for the new instance.
    const TerminalAction placed = editor.chooseIoItem(1);
    EXPECT_EQ(placed.kind, K::NewInstance);
    EXPECT_EQ(placed.name, "Analog input 0-5v");
    EXPECT_FALSE(editor.chooserShown());
    EXPECT_EQ(editor.pointContext()->channel, 3);

    // The analog output of a code-17 card opens its module at once, without a chooser.
    const TerminalAction output = editor.pressTerminal(7, 3);
    EXPECT_EQ(output.kind, K::NewInstance);
    EXPECT_EQ(output.name, "Analog output");
    EXPECT_FALSE(editor.chooserShown());
    EXPECT_EQ(editor.pointContext()->channel, 1);
    EXPECT_EQ(editor.pointContext()->slot, 7);
    // None of these steps shows a dialog.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(IoChoosers, ItemsMapToLibraryModules) {
    struct Case {
        IoChooser chooser;
        int item;
        const char* module;
    };
    // An index outside a chooser's item list, such as DOGroup item 3 or -1, maps to an empty
    // module name.
    const std::vector<Case> cases = {
        {IoChooser::AIGroup, 0, "Analog input 4-20"},   {IoChooser::AIGroup, 1, "Analog input 0-5v"},
        {IoChooser::DIGroup, 0, "Digital input DC"},    {IoChooser::DIGroup, 1, "Digital input AC"},
        {IoChooser::DIGroup, 2, "DiginCount"},          {IoChooser::DIGroup, 3, "PulseDurationIn"},
        {IoChooser::DOGroup, 0, "Digital output"},      {IoChooser::DOGroup, 1, "Digital alarm output"},
        {IoChooser::DOGroup, 2, "PulseDurationOut"},    {IoChooser::DOGroup, 3, ""},
        {IoChooser::AIGroup, -1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ioChoiceModule(c.chooser, c.item), c.module) << c.item;
    EXPECT_EQ(ioChooserInfo(IoChooser::DIGroup).caption, "Choose Digital Input Type");
    EXPECT_EQ(ioChooserInfo(IoChooser::DOGroup).items[2].caption, "Pulse Duration Output");
    EXPECT_EQ(ioChooserFor(IoKind::AnalogInput), IoChooser::AIGroup);
    EXPECT_EQ(ioChooserFor(IoKind::DigitalOutput), IoChooser::DOGroup);
    // Analog outputs have no chooser; such a terminal creates its module directly, as
    // ChoosersNameTheModuleToPlace shows.
    EXPECT_FALSE(ioChooserFor(IoKind::AnalogOutput));

    // Every chooser's modules exist in the shipped library as I/O modules of the chooser's kind.
    ModuleLibrary shipped;
    std::vector<std::string> messages;
    shipped.load(std::string(Z7_SOURCE_DIR) + "/system/", messages);
    // gtest evaluates the streamed text only when the assertion fails, so front() is reached only
    // when a message exists.
    ASSERT_TRUE(messages.empty()) << messages.front();
    for (IoChooser chooser : {IoChooser::AIGroup, IoChooser::DIGroup, IoChooser::DOGroup})
        for (const IoChoice& choice : ioChooserInfo(chooser).items) {
            // A number above 0 means the library found a definition by that name.
            const int n = shipped.findDefinitionByName(choice.moduleName);
            ASSERT_GT(n, 0) << choice.moduleName;
            const std::optional<IoKind> kind = ioKindOfModuleNumber(n);
            ASSERT_TRUE(kind) << choice.moduleName;
            // Round trip: the module's I/O kind must lead back to the chooser that lists it.
            EXPECT_EQ(ioChooserFor(*kind), chooser) << choice.moduleName;
        }
}

}  // namespace
}  // namespace z7
