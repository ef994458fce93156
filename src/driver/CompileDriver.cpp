/*
 * Runs one whole compile of the project held in a CompileContext and writes the image file.
 * compileProject resets the context and checks the I/O points. It writes the file-name and card
 * records and leaves room for the system pointers. It then assigns RAM in three passes, emits the
 * constants and runs two emission passes over the sections from the modules on, both starting from
 * the same FLASH and RAM pointers. The system pointers are only known after those passes, so their
 * record is inserted back at its saved place. Memory limits and line lengths are checked last, and
 * the image is written only when there are no errors and no halt.
 */
#include "driver/CompileDriver.h"

#include "app/Clock.h"
#include "app/Files.h"
#include "app/Text.h"
#include "cards/IoPoints.h"
#include "compiler/BasicEmission.h"
#include "compiler/ConstantEmission.h"
#include "compiler/ModuleEmission.h"
#include "compiler/ModuleOrderList.h"
#include "compiler/RamAssignment.h"
#include "driver/SectionEmitters.h"

namespace z7 {

namespace {

// Longer lines cannot be downloaded to the controller.
constexpr std::size_t MaxImageLineLength = 248;

// Gives every named value of the project a RAM address before any record is written.
void AssignRam(CompileContext& context) {
    const StatusNames statusNames = statusNamesOf(context);
    // Every hook runs once for each ramPass 1, 2 and 3, in this fixed order, so a later pass sees
    // all the blocks that the earlier passes stored.
    for (int ramPass = 1; ramPass <= 3; ++ramPass) {
        AssignInstanceRam(context, ramPass, statusNames);
        AssignRxRam(context, ramPass);
        AssignSpeechRam(context, ramPass);
        AssignLadderRam(context, ramPass);
        AssignTableRam(context, ramPass);
        AssignBasicRam(context, ramPass);
        // Called only in pass 3 and after AssignBasicRam, so every BASIC block from all three
        // passes exists before the objects are sized.
        if (ramPass == 3) SizeBasicObjects(context);
    }
    // These run once, after the three passes: the ladder delay texts become constants before the
    // timer and trigger blocks are placed.
    RegisterLadderDelays(context);
    PlaceTimers(context);
    PlaceTriggers(context);
}

// Clears everything an earlier compile left behind, so the same context can be compiled again; the
// project lists are rebuilt from the current project and library.
void resetContext(CompileContext& context) {
    context.errorCount = 0;
    context.halt = false;
    context.pass = 0;
    context.image.clear();
    context.errors.clear();
    context.symbols.clear();
    context.systemPointers = SystemPointers {};
    context.comBuffers.clear();
    context.ramMap.clear();
    context.basicObjects.clear();
    context.moduleAddresses.clear();
    context.objectFiles.clear();
    context.basicLocalRam = 0;
    context.basicSectionEnd = 0;
    context.lists = rebuildProjectLists(context.project, context.library);
}

// Writes the "#0" header and one record holding the project file name, two spaces and the output
// time, and reserves 40 bytes of FLASH for it.
void appendFileNameLine(CompileContext& context) {
    context.image.append("#0 File name...|\\");
    std::string text = fileNameOf(context.project.fileName) + "  " + formatDateTime(outputTime());
    // The text always ends up exactly 39 characters long: a 50-character text is cut to 39, and a
    // 20-character one gets 19 spaces.
    text = padRight(cut(text, 39), 39);
    context.image.append(recordLine(context.FlashPointer, {text}));
    context.FlashPointer += 40;
}

// Cages and slots are counted from 1.
int cardCode(const CardCage& cage, int c, int s) { return cage.code(c, s); }

// Writes the "#2" cards record. Its 64 bytes are reserved before the ZEX3 check, so the later
// addresses do not depend on whether the check fails.
void appendCardLine(CompileContext& context) {
    context.image.append("#2 Cards...|\\");
    const CardCage& cage = context.project.cardCage;
    const std::uint32_t address = context.FlashPointer;
    context.FlashPointer += 64;
    // A ZEX3 unit may use cage 1 only. Any non-vacant code in cage 2 or above adds an error and
    // returns, leaving only the "#2" header in the image.
    if (cage.unitType == CardCage::UnitType::ZEX3)
        for (int c = 2; c <= CardCage::CageCount; ++c)
            for (int s = 1; s <= 8; ++s)
                if (!isVacantCode(cardCode(cage, c, s))) {
                    context.addError("ZEX3 cannot have expansion card cage(s)");
                    return;
                }
    // Each cage gives two 32-bit words, one for slots 1–4 and one for slots 5–8, with the first
    // slot in the high byte: codes 01, 02, 03, 04 give the word 0x01020304.
    std::string line = hexUpper(address) + "|";
    for (int c = 1; c <= CardCage::CageCount; ++c)
        for (int first : {1, 5}) {
            std::uint32_t word = 0;
            for (int s = first; s < first + 4; ++s) word = (word << 8) | (static_cast<std::uint32_t>(cardCode(cage, c, s)) & 0xFF);
            appendFields(line, {hexUpper(word)});
        }
    context.image.append(line + "\\");
}

// The loops run in ascending order, so the last occupied slot found is the highest, numbered 8 per
// cage. Example: the last card in cage 2 slot 3 gives 8*1+3 = 0xB; a non-ZEX3 unit makes it 0x90B,
// and a small LCD makes it 0x190B.
std::uint32_t unitTypeBoards(const CardCage& cage) {
    std::uint32_t highest = 0;
    for (int c = 1; c <= CardCage::CageCount; ++c)
        for (int s = 1; s <= 8; ++s)
            if (cardCode(cage, c, s) != 0) highest = static_cast<std::uint32_t>(8 * (c - 1) + s);
    highest |= cage.unitType == CardCage::UnitType::ZEX3 ? 0x500u : 0x900u;
    if (cage.lcdType == CardCage::LcdType::Small) highest |= 0x1000u;
    return highest;
}

// Writes the eleven words in the order named by the "#1" header line; 11 words of 4 bytes are the
// 44 bytes reserved for this record.
std::string systemPointersLine(std::uint32_t address, const SystemPointers& p) {
    std::string line = hexUpper(address) + "|";
    for (std::uint32_t word : {p.modules, p.dsps, p.tx, p.rx, p.tmrs, p.timerCount, p.trigs, p.triggerCount, p.unitTypeBoards,
                               p.comBufDef, p.tbls})
        appendFields(line, {hexUpper(word)});
    return line + "\\";
}

// One pass of the emission loop; false when it stopped early.
bool emissionPass(CompileContext& context, std::uint32_t modulesStart, std::uint32_t ramPointerAfterConstants) {
    // Both passes restart from the pointers left after the constants, so pass 2 repeats pass 1's
    // addresses and can use the forward addresses recorded in pass 1. The gauge runs from 20 to 40
    // in pass 1 and from 70 to 90 in pass 2.
    const int pass = context.pass;
    const auto header = [&](const char* text) { context.appendLine(text); };
    context.setGauge(pass * 50 - 30);
    if (context.shouldStop()) return false;
    context.FlashPointer = modulesStart;
    context.RamPointer = ramPointerAfterConstants;
    const std::vector<int> order = moduleOrder(context.project, context.settings.alphabetizeModules);

    header("#4 Modules...|\\");
    context.step("Modules...", pass * 50 - 25);
    if (context.shouldStop()) return false;
    EmitPriorityModules(context, order);
    if (context.shouldStop()) return false;
    EmitOtherModules(context, order);

    if (context.shouldStop()) return false;
    header("#5 Ladder...|\\");
    context.step("Ladder...", context.gauge());
    EmitLadder(context);

    if (context.shouldStop()) return false;
    header("#6 Tx...|\\");
    context.step("TX Arrays...", pass * 50 - 20);
    // tx is taken before the TX arrays and rx right after them. Each later pointer is the
    // FlashPointer at which the next section begins, so the order of these assignments matters.
    context.systemPointers.tx = context.FlashPointer;
    EmitTxArrays(context);
    context.systemPointers.rx = context.FlashPointer;

    if (context.shouldStop()) return false;
    header("#7 Rx...|\\");
    context.step("RX Arrays...", pass * 50 - 15);
    EmitRxArrays(context);
    context.systemPointers.dsps = context.FlashPointer;

    if (context.shouldStop()) return false;
    header("#8 Displays...|\\");
    context.step("Displays...", context.gauge());
    EmitDisplays(context);
    context.systemPointers.comBufDef = context.FlashPointer;

    if (context.shouldStop()) return false;
    header("#9 Com buffer def, TX then RX...|\\");
    context.step("Com buffers...", pass * 50 - 10);
    EmitComBuffers(context);
    context.systemPointers.tbls = context.FlashPointer;

    if (context.shouldStop()) return false;
    header("#A Table def...|\\");
    context.step("Tables...", context.gauge());
    EmitTables(context);

    if (context.shouldStop()) return false;
    header("#B Speech...|\\");
    context.step("Speech...", context.gauge());
    EmitSpeech(context);

    // No stop check here: once Speech has been emitted, the pass always finishes BASIC and returns
    // true.
    header("#C Basic...|\\");
    context.step("Basic...", context.gauge());
    EmitBasic(context);
    // basicSectionEnd is recorded in pass 1 only, the first point at which the end of the BASIC
    // section is known.
    if (pass == 1) context.basicSectionEnd = context.FlashPointer;
    return true;
}

// Only record lines are limited; section header lines starting with "#" are exempt. The error
// names the record by the text before its first "|", which is its address.
void checkLineLengths(CompileContext& context) {
    for (const std::string& line : context.image.lines())
        if (line.size() > MaxImageLineLength && !startsWith(line, "#"))
            context.addError("Image line too long in the record at " + line.substr(0, line.find('|')));
}

}  // namespace

CompileResult compileProject(CompileContext& context, const std::string& outputPath) {
    Project& project = context.project;
    CompileResult result;
    resetContext(context);
    context.step("Initializing...", 0);

    for (const std::string& message : CheckIoPoints(project, context.library)) context.addError(message);
    context.setGauge(10);

    // Fixed records start at FlashBase: 40 bytes for the file name, 44 for the system pointers and
    // 64 for the cards, so the constants begin at FlashBase + 148.
    context.FlashPointer = FlashBase;
    context.RamPointer = RamBase;
    appendFileNameLine(context);
    context.image.append("#1 Sys ptrs...Modules|dsps|Tx|Rx|Tmrs|#tmrs|Trigs|#trigs|UtypeDtype#brds|ComBufDef|Tbls|\\");
    // The system-pointer line cannot be written yet. Its index and address are kept so that the
    // finished line can be inserted at this spot later.
    const std::size_t systemPointersIndex = context.image.size();
    const std::uint32_t systemPointersAddress = context.FlashPointer;
    context.FlashPointer += 44;
    appendCardLine(context);

    context.step("Assigning RAM...", context.gauge());
    // The RX index is only needed during RAM assignment and emission, and it is dropped again
    // after the emission passes.
    context.symbols.indexRxRows(project.rxRows);
    AssignRam(context);
    context.setGauge(15);

    context.image.append("#3 Constants...|\\");
    EmitConstants(context, &context.image);
    const std::uint32_t modulesStart = context.FlashPointer;
    const std::uint32_t ramPointerAfterConstants = context.RamPointer;
    context.systemPointers.modules = modulesStart;

    // A false return means a stop cut the pass short, and any pass still to come is skipped.
    for (int pass = 1; pass <= 2; ++pass) {
        context.pass = pass;
        if (!emissionPass(context, modulesStart, ramPointerAfterConstants)) break;
    }
    context.symbols.forgetRxIndex();

    context.step("Finishing...", context.gauge());
    context.systemPointers.unitTypeBoards = unitTypeBoards(project.cardCage);
    context.image.insertAt(systemPointersIndex, systemPointersLine(systemPointersAddress, context.systemPointers));
    context.image.append("#D End of file");
    // End record: its own address, the code 232F and the address 8 bytes further on. That is where
    // FlashPointer ends and where the measured FLASH use stops.
    context.image.append(hexUpper(context.FlashPointer) + "|232F|" + hexUpper(context.FlashPointer + 8) + "|\\");
    context.FlashPointer += 8;

    const std::uint32_t flashUsed = context.FlashPointer - FlashBase;
    project.usedRamBytes = context.ramMap.usedCount();
    project.usedFlashBytes = flashUsed;
    if (context.ramMap.usedCount() > RamSize) context.addError("Insufficient RAM for application");
    if (flashUsed > FlashSize) context.addError("Insufficient FLASH for application");
    checkLineLengths(context);

    // A failed write becomes an error and so lands in the error branch below.
    if (context.errorCount == 0 && !context.halt) {
        result.imagePath = outputPath.empty() ? pathIn(context.settings.systemDirectory, ImageFileName) : outputPath;
        std::string error;
        if (!writeLinesAtomic(result.imagePath, context.image.lines(), error)) context.addError(error);
    }
    if (context.errorCount > 0 || context.halt) {
        result.halted = context.halt;
        if (context.halt) context.addError("Compile halted by user");
        // When halted, the threshold is 1, so "errors" is shown only when errorCount exceeds 1;
        // without a halt, any error counts.
        result.statusText = context.errorCount > (context.halt ? 1 : 0) ? "Done compiling...errors" : "Compile halted by user";
        // Cleared so that a failed compile never reports an image path, even after a write was
        // tried.
        result.imagePath.clear();
    } else {
        context.errors.add("No errors");
        project.needToCompile = false;
        result.success = true;
        result.statusText = "Done compiling...no errors";
    }
    // The marks are shown whatever the outcome.
    project.showMarks();
    return result;
}

}  // namespace z7
