// The card cage window driven through its widgets: palette presses, real drops on the slots, the
// cage and unit type choices, and terminal rows that lead to I/O modules.
#include "uikit/DatabaseDrop.h"
#include "shell/TZ7set1.h"
#include "cards/ui/CardCagePanel.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "library/ModuleWorkspace.h"
#include "library/ui/ModuleWorkspacePanel.h"

#include "PointerEvents.h"
#include "JobWait.h"
#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using z7::CardCage;
using z7::IoChooser;

namespace {

// Copies each row's text in list order, so a whole terminal or lamp list can be compared with one
// expected vector; an empty list gives an empty vector.
std::vector<std::string> rowsOf(const QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
    return rows;
}

using z7::test::pickChoice;
using z7::test::pressAt;
using z7::test::pressRow;

// Flags filled in order by dropOn. They default to false, so a drag refused on enter reports
// neither a highlight nor a drop, and dragCard's early `{}` reports all three as false.
struct DropOutcome {
    bool entered = false;
    bool highlightedWhileOver = false;
    bool dropped = false;
};

// Drags data over target (enter, move) and drops it, as Qt delivers a drag from another widget.
DropOutcome dropOn(QWidget* target, SlotFrame* frame, std::unique_ptr<QMimeData> data) {
    // The enter, move and drop events are sent one after another with sendEvent and all share the
    // MIME data owned by `data`, which lives until this function returns.
    DropOutcome outcome;
    // The drop point is the centre of the target in the target's own coordinates, so a frame and a
    // list viewport are each hit in their middle.
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Acceptance after sendEvent is whatever the target's enter handler decided. The MIME type
    // alone decides it, as the database-entry case shows.
    outcome.entered = enter.isAccepted();
    // A refused enter ends the drag here, as in a real Qt drag, where no move or drop follows a
    // refused enter.
    if (!outcome.entered) return outcome;
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    // The highlight is sampled after the move, while the drag is still over the target. It is read
    // from the slot's frame even when the target is one of its lists.
    outcome.highlightedWhileOver = frame->highlighted();
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // A drop counts only if it was accepted and the frame's highlight was cleared afterwards. An
    // accepted drop that left the frame lit is reported as not dropped.
    outcome.dropped = drop.isAccepted() && !frame->highlighted();
    return outcome;
}

// Each test gets a fresh temporary directory holding a copy of the source tree's module definition
// file, a new main window and scripted dialogs that record every message shown.
class CardCageWindow : public ::testing::Test {
protected:
    // The definition file is copied into Z7System before the window is constructed with that
    // directory.
    void SetUp() override {
        // Makes sure an application object exists before any widget is created.
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        std::filesystem::copy_file(std::string(Z7_SOURCE_DIR) + "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        // The window is shown so that isVisible checks on the panels reflect what the user would
        // see; Qt reports children of a hidden window as not visible.
        window->show();
        panel = window->cardCagePanel();
    }

    // Presses the palette entry, then drags it onto a slot's frame or one of its lists.
    DropOutcome dragCard(const QString& description, int slot, QWidget* target = nullptr) {
        // The palette entry must match exactly and appear once. Otherwise the failure is recorded
        // and an all-false outcome returned.
        const auto found = panel->palette()->findItems(description, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << description.toStdString();
        if (found.size() != 1) return {};
        // The palette row is pressed first, as a real drag begins. Refusals such as the first-cage
        // check are raised on this press, before any drop.
        pressAt(panel->palette()->viewport(), panel->palette()->visualItemRect(found.front()).center());
        SlotFrame* frame = panel->slotFrame(slot);
        // The drop goes to the frame unless a list viewport is given. The frame is still passed so
        // the highlight is always read from the slot's frame.
        return dropOn(target ? target : frame, frame, std::unique_ptr<QMimeData>(z7ui::makeCardMime(description)));
    }
    // The values of input rows 1 to 3 as the workspace grid shows them.
    std::vector<std::string> pointRows() {
        // Reads column 1 of at most the first three grid rows. A row with no item yields an empty
        // string, so a short or blank grid still compares cleanly.
        std::vector<std::string> rows;
        const WorkspaceGrid* grid = window->workspacePanel()->inputsGrid();
        for (int r = 0; r < 3 && r < grid->rowCount(); ++r) rows.push_back(grid->item(r, 1) ? grid->item(r, 1)->text().toStdString() : "");
        return rows;
    }
    // A panel counts as in front when no other visible panel comes after it in its parent's child
    // list. A later sibling is stacked above an earlier one.
    bool inFront(const QWidget* shown) {
        const QObjectList& order = shown->parentWidget()->children();
        for (const QGroupBox* other : window->panels())
            if (other != shown && other->isVisible() && order.indexOf(other) > order.indexOf(shown)) return false;
        // Visibility is checked last, so a hidden panel is never in front, even when no other
        // panel is visible.
        return shown->isVisible();
    }
    // The cage number indexes the project's table directly, so cage 1, as the spin shows it, is
    // index 1, not 0.
    int code(int cage, int slot) { return window->project().cardCage.cages[static_cast<std::size_t>(cage)][static_cast<std::size_t>(slot)]; }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    // Declared after the directory and dialogs, so the window is destroyed first, while the
    // dialogs it was given still exist.
    std::unique_ptr<TZ7set1> window;
    CardCagePanel* panel = nullptr;
};

// A new window opens on cage 1 of a ZEX7. The LCD choice is disabled, slot 0 holds the CPU, slots
// 1 to 8 are vacant with nine blank terminal rows, and no chooser is visible.
TEST_F(CardCageWindow, StartsOnAnEmptyFirstCageOfAZex7) {
    EXPECT_EQ(window->panel("Select Z7 Cards"), panel);
    EXPECT_TRUE(panel->isVisible());
    std::vector<std::string> palette;
    for (int i = 0; i < panel->palette()->count(); ++i) palette.push_back(panel->palette()->item(i)->text().toStdString());
    // The palette holds these seventeen entries, in this order.
    EXPECT_EQ(palette, (std::vector<std::string> {"AI 4 chan/16 bit", "Analog inputs, 8 ch", "Analog outputs, 1 ch",
                                                  "Analog outputs, 4 ch", "Combo 2AI, 4DI, 2DO", "Digital inputs, 8 ch",
                                                  "Digital inputs,4 ch", "Loop power/charger", "Modem/RS232",
                                                  "Printer/2-RS232", "Relay outputs,8 ch", "Removable flashdisk",
                                                  "Sleep controller", "Speech/dialer", "Vacant", "Z3 AI4/AO1",
                                                  "Z3 Relay out,4 ch"}));
    EXPECT_EQ(panel->cageSpin()->value(), 1);
    EXPECT_TRUE(panel->cageSpin()->isEnabled());
    EXPECT_TRUE(panel->unitTypeButton(CardCage::UnitType::ZEX7)->isChecked());
    EXPECT_TRUE(panel->lcdTypeButton(CardCage::LcdType::Large)->isChecked());
    EXPECT_FALSE(panel->lcdTypeGroup()->isEnabled());
    EXPECT_EQ(panel->slotFrame(0)->titleLabel()->text().toStdString(), "CPU32");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(panel->slotFrame(0)->cpuText(i)->isVisible());
    EXPECT_EQ(panel->slotFrame(0)->cpuText(1)->text().toStdString(), "DSPLY");
    for (int s = 1; s <= 8; ++s) {
        SlotFrame* frame = panel->slotFrame(s);
        EXPECT_EQ(frame->title().toStdString(), "Card " + std::to_string(s));
        EXPECT_EQ(frame->titleLabel()->text().toStdString(), "VACANT");
        EXPECT_EQ(rowsOf(frame->terminalList()), std::vector<std::string>(9));
        EXPECT_FALSE(frame->lampShape(0)->isVisible());
    }
    for (IoChooser c : {IoChooser::AIGroup, IoChooser::DIGroup, IoChooser::DOGroup}) EXPECT_FALSE(panel->chooser(c)->isVisible());
    // The Close caption keeps its four leading spaces.
    EXPECT_EQ(panel->closeButton()->text().toStdString(), "    Close");
    std::vector<std::string> labels;
    // Each expected text only has to appear on some label of the panel; order and extra labels do
    // not matter.
    for (const QLabel* label : panel->findChildren<QLabel*>()) labels.push_back(label->text().toStdString());
    for (const char* text : {"Card to Drag:", "Card Cage (1-8)", "Step 1...Drag desired card type over to card location.",
                             "Step 2...Click on specific I/O point [bracketed] to assign to system.",
                             "Step 3...Click on any previously assigned I/O point to edit.",
                             "NOTE: ZEX3 rear cards 1-4 accept only MDM/RS232, RLY4, AI4/AO1, and DI8 in that order."})
        EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
    // Building and showing the window does not mark the project as changed.
    EXPECT_FALSE(window->project().needToSave);
}

TEST_F(CardCageWindow, PaletteCardsDropOnFramesAndListsOnly) {
    // A drop on the frame itself enters, highlights while over it and completes.
    const DropOutcome onFrame = dragCard("Digital inputs, 8 ch", 3);
    EXPECT_TRUE(onFrame.entered && onFrame.highlightedWhileOver && onFrame.dropped);
    EXPECT_EQ(code(1, 3), 6);
    SlotFrame* three = panel->slotFrame(3);
    EXPECT_EQ(three->titleLabel()->text().toStdString(), "DIGIN8");
    // Terminal rows count down from channel 8 at the top to channel 1, then COM, so row index r
    // shows channel 8 − r.
    EXPECT_EQ(rowsOf(three->terminalList()), (std::vector<std::string> {"[Chan 8]", "[Chan 7]", "[Chan 6]", "[Chan 5]",
                                                                         "[Chan 4]", "[Chan 3]", "[Chan 2]", "[Chan 1]", "     COM"}));
    EXPECT_EQ(rowsOf(three->lampList()).front(), " 8");
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(three->lampShape(k)->isVisible()) << k;
    EXPECT_TRUE(window->project().needToSave);
    EXPECT_TRUE(window->actions().save->isEnabled());

    // Dropping on the terminal list's viewport also lights the slot's frame and places the card.
    const DropOutcome onTerminals = dragCard("Combo 2AI, 4DI, 2DO", 5, panel->slotFrame(5)->terminalList()->viewport());
    EXPECT_TRUE(onTerminals.highlightedWhileOver && onTerminals.dropped);
    EXPECT_EQ(code(1, 5), 14);
    EXPECT_EQ(panel->slotFrame(5)->titleLabel()->text().toStdString(), "COMBO");
    EXPECT_FALSE(panel->slotFrame(5)->lampShape(7)->isVisible());  // the Combo's eighth lamp has no label
    EXPECT_TRUE(panel->slotFrame(5)->lampShape(6)->isVisible());

    // "Vacant" dropped on a lamp list empties the slot with code 13.
    EXPECT_TRUE(dragCard("Vacant", 3, three->lampList()->viewport()).dropped);
    EXPECT_EQ(code(1, 3), 13);
    EXPECT_EQ(three->titleLabel()->text().toStdString(), "VACANT");

    // A database entry is no card: no frame takes it, and nothing changes.
    const DropOutcome entry = dropOn(panel->slotFrame(4), panel->slotFrame(4),
                                     std::unique_ptr<QMimeData>(z7ui::makeDatabaseMime('F', "PUMP.Flow")));
    EXPECT_FALSE(entry.entered);
    EXPECT_FALSE(dropOn(panel->slotFrame(4)->terminalList()->viewport(), panel->slotFrame(4),
                        std::unique_ptr<QMimeData>(z7ui::makeDatabaseMime('F', "PUMP.Flow")))
                     .entered);
    // Slot 4 keeps its empty code 0, and no dialog was raised.
    EXPECT_EQ(code(1, 4), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CardCageWindow, CageSpinShowsOtherCagesAndRefusesFirstCageCards) {
    // The card is put into cage 2 directly on the project. Changing the spin then draws cage 2
    // from it.
    window->project().cardCage.cages[2][1] = 10;
    panel->cageSpin()->setValue(2);
    EXPECT_EQ(panel->slotFrame(0)->titleLabel()->text().toStdString(), "VACANT");
    // Outside the first cage, slot 0 is an ordinary vacant slot with its CPU texts hidden.
    EXPECT_FALSE(panel->slotFrame(0)->cpuText(0)->isVisible());
    EXPECT_EQ(panel->slotFrame(1)->titleLabel()->text().toStdString(), "ANIN8");

    // A card without the expansion flag is refused on the press; the drop then empties the slot.
    window->project().cardCage.cages[2][4] = 6;
    EXPECT_TRUE(dragCard("Modem/RS232", 4).dropped);
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: This card is only allowed in first card cage."});
    EXPECT_EQ(code(2, 4), 0);
    // The refusal touches only the shown cage; slot 4 of cage 1 stays 0.
    EXPECT_EQ(code(1, 4), 0);
    // A card the first-cage rule does not refuse goes into cage 2 with code 4 and adds no dialog.
    EXPECT_TRUE(dragCard("Relay outputs,8 ch", 2).dropped);
    EXPECT_EQ(code(2, 2), 4);
    EXPECT_EQ(dialogs.shown.size(), 1u);

    // Each pair is a value typed into the spin and the value it is held to. The spin stays within
    // 1 to 8, and the session's current cage follows it: 9 shows as 8, and 0 or −5 as 1.
    const std::vector<std::pair<int, int>> clamps = {{0, 1}, {-5, 1}, {9, 8}, {7, 7}};
    for (const auto& [typed, shown] : clamps) {
        panel->cageSpin()->setValue(typed);
        EXPECT_EQ(panel->cageSpin()->value(), shown) << typed;
        EXPECT_EQ(window->session().cardCage().cage(), shown) << typed;
    }
    // Back in cage 1, the CPU reappears and slot 2 is still vacant, since only cage 2 was changed.
    panel->cageSpin()->setValue(1);
    EXPECT_EQ(panel->slotFrame(0)->titleLabel()->text().toStdString(), "CPU32");
    EXPECT_EQ(panel->slotFrame(2)->titleLabel()->text().toStdString(), "VACANT");
}

TEST_F(CardCageWindow, Zex3FixesTheCageAndTheRearSlots) {
    // Cage 3 is chosen first to show that choosing ZEX3 forces the cage back to 1 and locks the
    // spin.
    panel->cageSpin()->setValue(3);
    panel->unitTypeButton(CardCage::UnitType::ZEX3)->click();
    EXPECT_EQ(window->project().cardCage.unitType, CardCage::UnitType::ZEX3);
    EXPECT_TRUE(window->project().needToSave);
    EXPECT_EQ(panel->cageSpin()->value(), 1);
    EXPECT_FALSE(panel->cageSpin()->isEnabled());
    EXPECT_FALSE(panel->cageLabel()->isEnabled());
    EXPECT_TRUE(panel->lcdTypeGroup()->isEnabled());
    // Slot captions for slots 0 to 8 under ZEX3. Slots 5 and 8 have no caption and are disabled.
    const std::vector<std::string> captions = {"Front Top", "1Rear Mdm", "2Rear Rly", "3Rear AI", "4Rear DI",
                                               "",          "6Front Mid", "7Front Botm", ""};
    for (int s = 0; s <= 8; ++s) {
        EXPECT_EQ(panel->slotFrame(s)->title().toStdString(), captions[static_cast<std::size_t>(s)]) << s;
        EXPECT_EQ(panel->slotFrame(s)->isEnabled(), s != 5 && s != 8) << s;
    }

    // The drop is accepted, but rear slot 1 keeps code 0 for a non-modem card and stays VACANT.
    EXPECT_TRUE(dragCard("Digital inputs, 8 ch", 1).dropped);
    EXPECT_EQ(code(1, 1), 0) << "slot 1 takes only the modem";
    EXPECT_EQ(panel->slotFrame(1)->titleLabel()->text().toStdString(), "VACANT");
    EXPECT_TRUE(dragCard("Digital inputs, 8 ch", 4).dropped);
    EXPECT_EQ(code(1, 4), 6);
    // This card gives slot 3 the code 17 that the next check expects to survive a Vacant drop on
    // the frame.
    EXPECT_TRUE(dragCard("Z3 AI4/AO1", 3).dropped);
    EXPECT_TRUE(dragCard("Vacant", 3).dropped);
    EXPECT_EQ(code(1, 3), 17) << "Vacant is refused on the frame of a rear slot";
    // The same Vacant card dropped on the terminal list empties the slot to 13.
    EXPECT_TRUE(dragCard("Vacant", 3, panel->slotFrame(3)->terminalList()->viewport()).dropped);
    EXPECT_EQ(code(1, 3), 13);

    // The LCD choice is enabled only under ZEX3 and is stored in the project.
    panel->lcdTypeButton(CardCage::LcdType::Small)->click();
    EXPECT_EQ(window->project().cardCage.lcdType, CardCage::LcdType::Small);
    // Going back to ZEX7 disables the LCD choice, unlocks the spin and gives every slot its plain
    // "Card n" caption again.
    panel->unitTypeButton(CardCage::UnitType::ZEX7)->click();
    EXPECT_FALSE(panel->lcdTypeGroup()->isEnabled());
    EXPECT_TRUE(panel->cageSpin()->isEnabled());
    EXPECT_EQ(panel->slotFrame(5)->title().toStdString(), "Card 5");
    EXPECT_TRUE(panel->slotFrame(8)->isEnabled());
}

TEST_F(CardCageWindow, SetCardsNewAndOpenRedrawTheCage) {
    TZ7set1& w = *window;
    // Code 12 is drawn as LOOP in slot 6.
    w.project().cardCage.cages[1][2] = 25;  // outside the table: drawn as Vacant, kept
    w.project().cardCage.cages[1][6] = 12;
    // Another panel is brought to the front first, so the Set Cards action has to raise the cage
    // itself.
    w.showInFront(w.panel("Compiler Status"));
    w.actions().setCards->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->slotFrame(6)->titleLabel()->text().toStdString(), "LOOP");
    EXPECT_EQ(panel->slotFrame(2)->titleLabel()->text().toStdString(), "VACANT");
    // Redrawing does not rewrite the project's table; the unknown code is still there.
    EXPECT_EQ(w.project().cardCage.cages[1][2], 25);
    const QObjectList& order = panel->parentWidget()->children();
    EXPECT_GT(order.indexOf(panel), order.indexOf(w.panel("Compiler Status"))) << "in front";

    // The scripted answer supplies the file name for Save As. ZEX3 is chosen before saving so
    // reopening must restore the unit type as well.
    dialogs.fileAnswers = {dir.file("cards.zxn")};
    panel->unitTypeButton(CardCage::UnitType::ZEX3)->click();
    ASSERT_TRUE(w.commands().saveProjectAs());

    // New resets the card cage to its default value and hides the panel, and Set Cards then draws
    // an empty ZEX7 cage.
    w.newClicked();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(w.project().cardCage, CardCage {});
    w.actions().setCards->trigger();
    EXPECT_EQ(panel->slotFrame(6)->titleLabel()->text().toStdString(), "VACANT");
    EXPECT_TRUE(panel->unitTypeButton(CardCage::UnitType::ZEX7)->isChecked());

    // Opening the saved file brings back slot 6's card and the ZEX3 unit type with its rear-slot
    // captions.
    ASSERT_TRUE(w.commands().openPath(dir.file("cards.zxn")));
    EXPECT_EQ(panel->slotFrame(6)->titleLabel()->text().toStdString(), "LOOP");
    EXPECT_TRUE(panel->unitTypeButton(CardCage::UnitType::ZEX3)->isChecked());
    EXPECT_EQ(panel->slotFrame(1)->title().toStdString(), "1Rear Mdm");
}

TEST_F(CardCageWindow, TerminalClicksShowOneChooserAndCloseForgetsThePoint) {
    // Code 14 puts a Combo in slot 6. The project was changed directly, so the panel is redrawn by
    // hand.
    window->project().cardCage.cages[1][6] = 14;
    panel->redraw();
    QListWidget* combo = panel->slotFrame(6)->terminalList();

    pressRow(combo, 3);  // "[DI 3]"
    EXPECT_TRUE(panel->chooser(IoChooser::DIGroup)->isVisible());
    EXPECT_EQ(panel->chooser(IoChooser::DIGroup)->title().toStdString(), "Choose Digital Input Type");
    // The press records the point it came from: channel 3 of slot 6.
    ASSERT_TRUE(window->session().cardCage().pointContext());
    EXPECT_EQ(window->session().cardCage().pointContext()->channel, 3);
    EXPECT_EQ(window->session().cardCage().pointContext()->slot, 6);

    // A second row swaps the chooser: the AI chooser shows, the DI chooser hides, and no AI item
    // starts checked.
    pressRow(combo, 1);  // "[AI 1]"
    EXPECT_TRUE(panel->chooser(IoChooser::AIGroup)->isVisible());
    EXPECT_FALSE(panel->chooser(IoChooser::DIGroup)->isVisible());
    EXPECT_EQ(panel->chooserItem(IoChooser::AIGroup, 1)->text().toStdString(), "AI 0-5V");
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(panel->chooserItem(IoChooser::AIGroup, i)->isChecked());
    EXPECT_EQ(window->session().cardCage().pointContext()->channel, 1);

    pressRow(combo, 8);  // the empty last row leads nowhere
    EXPECT_TRUE(panel->chooser(IoChooser::AIGroup)->isVisible());

    // By keyboard: Enter on a row is a click on it.
    combo->setCurrentRow(7);  // "[Rly 1]"
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_TRUE(panel->chooser(IoChooser::DOGroup)->isVisible());
    EXPECT_FALSE(panel->chooser(IoChooser::AIGroup)->isVisible());
    EXPECT_EQ(window->session().cardCage().pointContext()->channel, 1);

    // Close hides the panel and forgets the point, so reopening the cage shows no chooser.
    panel->closeButton()->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(window->session().cardCage().pointContext());
    window->setCardsClicked();
    for (IoChooser c : {IoChooser::AIGroup, IoChooser::DIGroup, IoChooser::DOGroup}) EXPECT_FALSE(panel->chooser(c)->isVisible());
}

TEST_F(CardCageWindow, AFreePointBecomesAnIoModuleThatCompiles) {
    TZ7set1& w = *window;
    ModuleWorkspacePanel* workspace = w.workspacePanel();
    ASSERT_TRUE(dragCard("Analog inputs, 8 ch", 2).dropped);
    QListWidget* terminals = panel->slotFrame(2)->terminalList();
    // Row 5 shows channel 8 − 5 = 3.
    pressRow(terminals, 5);  // "[Chan 3]"
    ASSERT_TRUE(panel->chooser(IoChooser::AIGroup)->isVisible());

    // Picking a type hides the cage and its chooser and raises the workspace with the matching
    // module.
    pickChoice(panel->chooserItem(IoChooser::AIGroup, 0));  // "AI 4-20 ma"
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->chooser(IoChooser::AIGroup)->isVisibleTo(panel));
    EXPECT_TRUE(inFront(workspace));
    EXPECT_EQ(workspace->title().toStdString(), "Module Type: Analog input 4-20");
    // The first three inputs are prefilled from the point in the order channel, card slot, cage:
    // 3, 2, 1.
    EXPECT_EQ(pointRows(), (std::vector<std::string> {"3", "2", "1"}));

    QTest::keyClicks(workspace->nameField(), "WELL");
    // The scaling constants, as the user types them; the point rows stay as prefilled.
    WorkspaceGrid* inputs = workspace->inputsGrid();
    // Rows 3 to 5 take the typed constants. Each cell is clicked, then typed into through the
    // workspace's value editor, leaving rows 0 to 2 as prefilled.
    const std::vector<std::pair<int, const char*>> constants = {{3, "0"}, {4, "100"}, {5, "2"}};
    for (const auto& [row, value] : constants) {
        QTest::mouseClick(inputs->viewport(), Qt::LeftButton, {}, inputs->visualItemRect(inputs->item(row, 1)).center());
        QTest::keyClicks(workspace->valueEditor(), value);
    }
    EXPECT_EQ(pointRows(), (std::vector<std::string> {"3", "2", "1"}));
    // Because a point is set, Save returns to the cage, and the terminal row then shows the new
    // instance's name.
    QTest::mouseClick(workspace->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(workspace->isVisible());
    EXPECT_TRUE(inFront(panel)) << "Save goes back to the cage while a point is set";
    EXPECT_EQ(terminals->item(5)->text().toStdString(), "WELL");
    // The instance at the index equal to the instance count is the one just placed.
    const z7::Jobrecord& placed = w.project().instance(w.project().instanceCount());
    EXPECT_EQ(placed.name, "WELL");
    // Bindings 1 to 3 hold the prefilled point values, channel 3, slot 2 and cage 1, joined here
    // as "321".
    EXPECT_EQ(placed.bindings[1] + placed.bindings[2] + placed.bindings[3], "321");

    // The compile runs as a job, so the test waits for it before reading the single "No errors"
    // message.
    w.compileClicked();
    z7::test::waitForCompile(w);
    const QListWidget* messages = w.compilerStatus()->messageList();
    std::vector<std::string> shown;
    for (int i = 0; i < messages->count(); ++i) shown.push_back(messages->item(i)->text().toStdString());
    EXPECT_EQ(shown, std::vector<std::string> {"No errors"});

    // The used row opens its instance; Cancel goes back to the cage with the choosers put away.
    w.setCardsClicked();
    // A row that already names an instance skips the chooser and opens that instance in Edit mode.
    pressRow(terminals, 5);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(workspace->isVisible());
    EXPECT_EQ(w.session().workspace().workspaceMode(), z7::WorkspaceMode::Edit);
    EXPECT_EQ(workspace->nameField()->text().toStdString(), "WELL");
    QTest::mouseClick(workspace->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(inFront(panel));
    // Cancel adds no instance; the count is still 2.
    EXPECT_EQ(w.project().instanceCount(), 2);
}

TEST_F(CardCageWindow, AnAnalogOutputPointOpensItsModuleAtOnce) {
    TZ7set1& w = *window;
    ASSERT_TRUE(dragCard("Z3 AI4/AO1", 7).dropped);
    // Row 3 of this card is analog output 1. It has no chooser and goes straight to the workspace.
    pressRow(panel->slotFrame(7)->terminalList(), 3);  // "[AO 1]"
    // isVisibleTo(panel) shows each chooser is put away, even though the panel itself is now
    // hidden.
    for (IoChooser c : {IoChooser::AIGroup, IoChooser::DIGroup, IoChooser::DOGroup}) EXPECT_FALSE(panel->chooser(c)->isVisibleTo(panel));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(inFront(w.workspacePanel()));
    EXPECT_EQ(w.workspacePanel()->title().toStdString(), "Module Type: Analog output");
    // Prefilled as channel 1, slot 7, cage 1.
    EXPECT_EQ(pointRows(), (std::vector<std::string> {"1", "7", "1"}));

    // A library click still takes the point, then forgets it: its Save does not go back to the cage.
    QTest::mouseClick(w.workspacePanel()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(panel->isVisible());
    // Picking from the library keeps the rows prefilled from the point but clears the point. Save
    // then closes the workspace without asking to show the cage again.
    w.libraryModuleClicked(1, "Digital output");
    EXPECT_EQ(pointRows(), (std::vector<std::string> {"1", "7", "1"}));
    EXPECT_FALSE(w.session().cardCage().pointContext());
    QTest::keyClicks(w.workspacePanel()->nameField(), "HORN");
    QTest::mouseClick(w.workspacePanel()->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(w.workspacePanel()->isVisible());
    EXPECT_FALSE(w.session().workspace().lastClosed().showCardCage);
}

// Without the fixture, this test writes a definition file whose single line names only "Analog
// input 4-20". Looking up the analog output module, or the 0-5V input module, therefore fails.
TEST(CardCageWindowLibrary, AMissingIoModuleIsReportedAndTheCageStays) {
    z7::test::testApplication();
    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::filesystem::create_directories(dir.file("Z7System"));
    dir.write("Z7System/Z7MODDEF.TXT",
              "1|1|Analog input 4-20|Reads|ICSC.Channel.Chan|ICSC.Card.Card|ICSC.Cage.Cage|FOSS.Value.Val|\\\r\n");
    TZ7set1 w(dialogs, dir.dir());
    w.show();
    CardCagePanel* panel = w.cardCagePanel();
    // Code 17 gives slot 4 analog output 1 on row 3 and analog input 2 on row 6.
    w.project().cardCage.cages[1][4] = 17;
    panel->redraw();

    pressRow(panel->slotFrame(4)->terminalList(), 3);  // "[AO 1]"
    // The missing module is reported in one error dialog, and the cage stays up with the workspace
    // hidden.
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: The module library has no module named Analog output"});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(w.workspacePanel()->isVisible());

    pressRow(panel->slotFrame(4)->terminalList(), 6);  // "[AI 2]"
    pickChoice(panel->chooserItem(IoChooser::AIGroup, 1));  // "AI 0-5V"
    // A type picked from the chooser is looked up the same way and reported by the module name
    // shown in the dialog.
    EXPECT_EQ(dialogs.shown.back(), "error: The module library has no module named Analog input 0-5v");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(w.workspacePanel()->isVisible());
    // Neither failed lookup adds an instance.
    EXPECT_EQ(w.project().instanceCount(), 1);
}

}  // namespace
