/*
 * Turns the project's speech reports into flash records and RAM symbols. In pass 2,
 * AssignSpeechAddresses names each report's two triggers, gives ".HavAlrm" a 4-byte block and
 * gives ".Seq" and ".Imgend" a block sized from the line count. EmitSpeechRecords later walks the
 * same lines and writes one record per report line. Names are resolved through LookupAddress. Each
 * report's header record is inserted at its starting image position only when the report closes,
 * because it holds the flash pointer after the last line.
 */
#include "compiler/SpeechCompile.h"

#include "app/Text.h"
#include "app/SpeechLines.h"

#include <cctype>
#include <optional>
#include <vector>

namespace z7 {

namespace {

// Flash bytes that a report header takes ahead of its line records.
constexpr std::uint32_t HeaderRecordSize = 56;
constexpr int CompiledCells = 14;  // the line enable and the first 13 phrase cells
constexpr int SpeechCardType = 3;

// Keeps one report open at a time, so that its header can be completed once its lines are written.
class SpeechEmitter {
public:
    explicit SpeechEmitter(CompileContext& context) : context_(context) {}

    void run() {
        for (const std::string& line : context_.project.speechReports) {
            // Lines of one character or less are skipped, as AssignSpeechAddresses skips them, so
            // both walks see the same lines.
            if (line.size() <= 1) continue;
            if (line[0] == '~') startReport(line);
            else if (!emitLine(line)) return;  // a delimiter error ends the whole section
        }
        finishReport();
    }

private:
    // insertAt is the image position where the header will be inserted, and address is its flash
    // address.
    struct OpenReport {
        std::size_t insertAt;
        std::uint32_t address;
        int board;
        std::vector<std::string> fields;
    };

    // An empty name gives an empty field with no error. A name that cannot be found is reported
    // and also gives an empty field.
    std::string resolve(const std::string& name) {
        if (name.empty()) return {};
        const std::string address = LookupAddress(context_, name);
        if (address.empty()) context_.reportEmitError("Cannot find " + name + " in speech report " + name_);
        return address;
    }

    void startReport(const std::string& line) {
        finishReport();
        const SpeechHeader header = parseSpeechHeader(line);
        name_ = header.name;
        // The image position and flash pointer are taken before the header space is reserved.
        OpenReport report {context_.image.size(), context_.FlashPointer, header.board, {}};
        const auto& cage = context_.project.cardCage.cages[1];
        // The board must be 1 to 8 and its slot in cage 1 must hold card type 3. A mismatch is
        // reported, but emission goes on.
        if (header.board < 1 || header.board > 8 || cage[static_cast<std::size_t>(header.board)] != SpeechCardType)
            context_.reportEmitError("Wrong board number referenced in speech report " + name_);
        context_.FlashPointer += HeaderRecordSize;
        for (const std::string& variable : header.variables) report.fields.push_back(resolve(variable));
        // These fields follow the header's variables in a fixed order. The "@" names are the
        // trigger rows that PlaceTriggers renames.
        for (const std::string& own : {name_ + ".Seq", name_ + ".Imgend", "@" + name_ + ".DunTrg", "@" + name_ + ".ChgTrg",
                                       name_ + ".HavAlrm"})
            report.fields.push_back(resolve(own));
        open_ = std::move(report);
    }

    void finishReport() {
        if (!open_) return;
        // Header fields in order: own address, code 2336, the first line record (address+56), the
        // flash pointer after the last line, and the board, followed by the resolved fields.
        std::string line = joinFields({hexUpper(open_->address), "2336", hexUpper(open_->address + HeaderRecordSize),
                                       hexUpper(context_.FlashPointer), hexUpper(static_cast<std::uint32_t>(open_->board))});
        appendFields(line, open_->fields);
        if (context_.writing()) context_.image.insertAt(open_->insertAt, line + "\\");
        open_.reset();
    }

    // False after a delimiter error.
    bool emitLine(const std::string& text) {
        // Cell 0 is the line enable, and an empty cell 0 gives an empty word. A later empty cell
        // ends the line. A digit cell is a phrase number, except in cell 0, where it is reported
        // and ends the line. Any other cell must be "name;format". A variable that is not the
        // first word also gets a format word.
        const SpeechLine cells = parseSpeechLine(text);
        std::vector<std::string> words;
        for (int k = 0; k < CompiledCells; ++k) {
            const std::string& cell = cells[static_cast<std::size_t>(k)];
            if (cell.empty()) {
                if (k > 0) break;
                words.emplace_back();
                continue;
            }
            if (startsWithDigit(cell)) {
                if (k == 0) {
                    context_.reportEmitError("Cannot find " + cell + " in speech report " + name_);
                    break;
                }
                words.push_back(hexUpper(speechPhraseNumber(cell)));
                continue;
            }
            if (!containsChar(cell, ';')) {
                context_.reportEmitError("Delimiter error in speech report " + name_);
                open_.reset();
                return false;
            }
            const bool first = words.empty();
            words.push_back(resolve(speechVariableName(cell)));
            if (!first) words.push_back(hexUpper(speechFormatWord(speechFormat(cell))));
        }
        const std::uint32_t at = context_.FlashPointer;
        // A record takes 12 bytes plus 4 per word. For example, three words make 24 bytes and the
        // next record starts at at+24.
        context_.FlashPointer += static_cast<std::uint32_t>(words.size()) * 4 + 12;
        std::string line = joinFields({hexUpper(at), "2337", hexUpper(context_.FlashPointer)});
        appendFields(line, words);
        context_.appendLine(line + "|\\");
        return true;
    }

    CompileContext& context_;
    std::string name_;
    std::optional<OpenReport> open_;
};

}  // namespace

// A digit format gives its phrase number. Otherwise the word is 0xFF000000 plus the number of
// characters before '.' times 256 plus the number after it. For example, "##.#" gives 0xFF000201
// and "###" gives 0xFF000300.
std::uint32_t speechFormatWord(const std::string& format) {
    if (startsWithDigit(format)) return speechPhraseNumber(format);
    const std::size_t point = format.find('.');
    const std::size_t before = point == std::string::npos ? format.size() : point;
    const std::size_t after = point == std::string::npos ? 0 : format.size() - point - 1;
    return 0xFF000000u + static_cast<std::uint32_t>(before) * 256u + static_cast<std::uint32_t>(after);
}

void EmitSpeechRecords(CompileContext& context) { SpeechEmitter(context).run(); }

void AssignSpeechAddresses(CompileContext& context, int ramPass) {
    if (ramPass != 2) return;
    std::optional<std::string> open;
    int lines = 0;
    auto close = [&] {
        // Every report gets its sequence block, also a first report without lines.
        if (!open) return;
        // The sequence block is (lines/32+3)*4 bytes; for example, a count of 40 gives 16 bytes.
        // ".Imgend" is the block's last 4-byte word.
        const RamBlock block = FindRamBlock(context, static_cast<std::uint32_t>(lines / 32 + 3) * 4, *open + ".Seq");
        if (block.found()) {
            context.symbols.addInteger(*open + ".Seq", block.first());
            context.symbols.addInteger(*open + ".Imgend", block.end - 3);
        }
        lines = 1;
    };
    for (const std::string& line : context.project.speechReports) {
        if (line.size() <= 1) continue;
        if (line[0] != '~') {
            ++lines;
            continue;
        }
        close();
        const std::string name = parseSpeechHeader(line).name;
        // Added without "@"; PlaceTriggers later makes the "@" rows that the emitted header fields
        // resolve to.
        context.symbols.addTrigger(name + ".DunTrg");
        context.symbols.addTrigger(name + ".ChgTrg");
        const RamBlock block = FindRamBlock(context, 4, name);
        if (block.found()) context.symbols.addStatus(name + ".HavAlrm", block.first());
        open = name;
    }
    close();
}

}  // namespace z7
