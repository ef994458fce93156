/*
 * Writes and reads the whole project file. buildProjectFileLines emits the header, the unit line,
 * the card configuration and then each section under its "!" heading, ending with "!End of job";
 * single record lines come from RecordLines. Reading goes through Reader, which walks the lines
 * with one cursor in the same order and hands each section's lines to that section's parser. It
 * stops at the first problem with a message naming the file and the line. A file whose ladder,
 * tables or speech section is ended by a line with "E" as its second character is accepted as
 * complete.
 */
#include "app/ProjectFile.h"

#include "app/DefinitionLayout.h"
#include "app/Files.h"
#include "app/RecordLines.h"
#include "app/Text.h"

#include <algorithm>

namespace z7 {

namespace {

// That is 1,048,576 characters; a longer line fails the read before any parsing.
constexpr std::size_t MaxLineLength = 1 << 20;

// Reads the lines with one cursor; every failure names the file and the line.
class Reader {
public:
    Reader(const std::vector<std::string>& lines, Project& project, const DefinitionLayout& library, std::string label)
        : lines_(lines), project_(project), library_(library), label_(std::move(label)) {}

    ProjectFileResult run();

private:
    bool atEnd() const { return cursor_ >= lines_.size(); }
    // Callers check atEnd first; next does no bounds check.
    const std::string& next() { return lines_[cursor_++]; }
    // After next() the cursor is one past the index taken, which is the line's number counted from
    // 1: taking lines_[0] leaves cursor_ at 1.
    int lineNumber() const { return static_cast<int>(cursor_); }  // of the line last taken, from 1

    ProjectFileResult fail(const std::string& what) const {
        return {ProjectFileResult::Status::Unreadable,
                "Project file " + label_ + " cannot be read: " + what + " (line " + std::to_string(lineNumber()) + ")."};
    }
    ProjectFileResult truncated() const {
        return {ProjectFileResult::Status::Unreadable,
                "Project file " + label_ + " cannot be read: it ends before \"!End of job\" (after line " +
                    std::to_string(lines_.size()) + ")."};
    }
    // An empty field reads as 0 rather than failing.
    bool number(const std::string& text, int& value) const {
        if (text.empty()) {
            value = 0;
            return true;
        }
        return parseInt(text, value);
    }
    // Any line beginning with "!" ends the section, a lone "!" too.
    static bool isSectionEnd(const std::string& line) { return startsWith(line, "!"); }
    // Needs "!" and at least one more character, so a lone "!" stays a content line in the
    // display, tables and speech sections.
    static bool isLongSectionEnd(const std::string& line) { return line.size() >= 2 && line[0] == '!'; }
    // Only the second character is tested, so "!End of job" and any other "!E..." ender count as
    // the end of the job.
    static bool endsJob(const std::string& line) { return line.size() >= 2 && line[1] == 'E'; }

    // Reads one section: every line up to the "!" line that ends it (kept in ender_) goes to take,
    // which may refuse it with a problem. False when the file ends first or a line is refused, with
    // the result in failure_.
    template <typename Take>
    bool section(bool (*ends)(const std::string&), Take take) {
        // No line limit: only the end of the lines, an ender or a refused line leaves the loop.
        for (;;) {
            if (atEnd()) {
                failure_ = truncated();
                return false;
            }
            const std::string& line = next();
            if (ends(line)) {
                ender_ = line;
                return true;
            }
            std::string problem;
            if (!take(line, problem)) {
                failure_ = fail(problem);
                return false;
            }
        }
    }

    const std::vector<std::string>& lines_;
    Project& project_;
    const DefinitionLayout& library_;
    std::string label_;
    std::size_t cursor_ = 0;
    std::string ender_;
    ProjectFileResult failure_;
};

// Every line is checked for length before parsing; cursor_ is set to i + 1 so that fail reports
// that line's number.
ProjectFileResult Reader::run() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].size() > MaxLineLength) {
            cursor_ = i + 1;
            return fail("the line is longer than " + std::to_string(MaxLineLength) + " characters");
        }
    }
    // An empty file is not a project rather than an unreadable one.
    if (atEnd()) return {ProjectFileResult::Status::NotProject, NotProjectMessage};
    // Header line.
    const std::string header = next();
    const std::string tag = fieldAt(header, 1);
    // fieldAt counts from 1: field 1 is the tag, and fields 3, 4 and 5 hold the version, the save
    // date and the notes, as buildProjectFileLines writes them.
    if (tag != "!Unit type" && tag != "!LCD display choice") return {ProjectFileResult::Status::NotProject, NotProjectMessage};
    // A field shorter than three characters is taken as empty.
    auto atLeast3 = [](std::string s) { return s.size() >= 3 ? s : std::string(); };
    project_.versionAtLastSave = atLeast3(fieldAt(header, 3));
    project_.dateOfLastSave = atLeast3(fieldAt(header, 4));
    project_.projectNotes = decodeNotes(atLeast3(fieldAt(header, 5)));

    // Unit line.
    if (atEnd()) return truncated();
    {
        const std::string& unit = next();
        int unitType, lcd;
        // 5 means ZEX3 and any other number ZEX7; 1 means the small LCD and anything else the
        // large one. The writer writes 5 or 9, and 1 or 0.
        if (!number(fieldAt(unit, 1), unitType) || !number(fieldAt(unit, 2), lcd)) return fail("the unit line is not numeric");
        project_.cardCage.unitType = unitType == 5 ? CardCage::UnitType::ZEX3 : CardCage::UnitType::ZEX7;
        project_.cardCage.lcdType = lcd == 1 ? CardCage::LcdType::Small : CardCage::LcdType::Large;
    }
    // "!Card Configuration..." whatever it holds.
    if (atEnd()) return truncated();
    // The card configuration heading is skipped without being checked.
    next();

    // Card lines.
    bool sectionEnded = false;
    // At most CageCount card lines fill cages from index 1; empty lines are skipped without using
    // up a cage, and a "!" line ends the list early.
    for (int cage = 1; cage <= CardCage::CageCount;) {
        if (atEnd()) return truncated();
        const std::string& line = next();
        if (isSectionEnd(line)) {
            sectionEnded = true;
            break;
        }
        if (line.empty()) continue;
        std::string problem;
        if (!parseCardLine(line, project_.cardCage.cages[static_cast<std::size_t>(cage)], problem)) return fail(problem);
        ++cage;
    }
    // When every cage was filled, the next line is taken if it is a "!" heading; otherwise the
    // cursor steps back so that the line is read as the first module line.
    if (!sectionEnded) {
        if (atEnd()) return truncated();
        if (!isSectionEnd(next())) --cursor_;
    }

    // Module lines.
    project_.clearInstances();
    if (!section(isSectionEnd, [&](const std::string& line, std::string& problem) {
            if (line.empty()) return true;
            Jobrecord instance;
            if (!parseModuleLine(line, library_, instance, problem)) return false;
            // appendInstance refuses once MaxInstances are held, which fails the whole read.
            if (!project_.appendInstance(instance)) {
                problem = "more than " + std::to_string(MaxInstances) + " module instances";
                return false;
            }
            return true;
        }))
        return failure_;

    // Display lines.
    if (!section(isLongSectionEnd, [&](const std::string& line, std::string&) {
            // Display lines are kept as written, empty ones included.
            project_.displays.push_back(line);
            return true;
        }))
        return failure_;

    // TX and RX rows.
    for (auto* rows : {&project_.txRows, &project_.rxRows}) {
        // TX is read first, then RX, each ended by its own "!" line; empty lines are dropped.
        if (!section(isSectionEnd, [&](const std::string& line, std::string&) {
                if (!line.empty()) rows->push_back(parseTelemetryLine(line));
                return true;
            }))
            return failure_;
    }

    // Ladder rows.
    int rungs = 0;
    // Rungs fill ladderRows from index 0 in file order; empty lines are skipped without taking a
    // rung.
    if (!section(isSectionEnd, [&](const std::string& line, std::string& problem) {
            if (line.empty()) return true;
            if (rungs >= MaxLadderRows) {
                problem = "more than " + std::to_string(MaxLadderRows) + " ladder rows";
                return false;
            }
            if (!parseLadderLine(line, project_.ladderRows[static_cast<std::size_t>(rungs)], problem)) return false;
            ++rungs;
            return true;
        }))
        return failure_;
    // The grid never shrinks below MinLadderGridRows: a file with no rungs still gets that many
    // grid rows.
    project_.ladderGridRows = std::max(rungs, MinLadderGridRows);
    // An early end keeps the remaining sections as startNew left them.
    if (endsJob(ender_)) return {};

    // Tables.
    project_.tables.clear();
    if (!section(isLongSectionEnd, [&](const std::string& line, std::string&) {
            project_.tables.push_back(line);
            return true;
        }))
        return failure_;
    if (endsJob(ender_)) return {};

    // Speech messages, then report lines from the first line beginning with "~".
    project_.speechReports.clear();
    // Messages are numbered from 1, so the first speech line goes to speechMessages[1].
    project_.resetSpeechMessages();
    bool reports = false;
    int message = 0;
    if (!section(isLongSectionEnd, [&](const std::string& line, std::string& problem) {
            // From the first line beginning with "~", every later line is a report, whether or not
            // it begins with "~".
            if (!reports && startsWith(line, "~")) reports = true;
            if (reports) {
                if (line.size() >= 2) project_.speechReports.push_back(line);
                return true;
            }
            if (++message > SpeechMessageCount) {
                problem = "more than " + std::to_string(SpeechMessageCount) + " speech messages";
                return false;
            }
            // A line shorter than two characters still uses up its number, as an empty message, so
            // later messages keep their positions.
            project_.speechMessages[static_cast<std::size_t>(message)] = line.size() >= 2 ? line : std::string();
            return true;
        }))
        return failure_;
    if (endsJob(ender_)) return {};

    // BASIC module lines.
    project_.basicModules.clear();
    // Any "!" line ends this last section, so it need not be "!End of job"; lines after it are not
    // read.
    if (!section(isSectionEnd, [&](const std::string& line, std::string&) {
            if (line.size() >= 2) project_.basicModules.push_back(line);
            return true;
        }))
        return failure_;
    return {};
}

}  // namespace

// The sections are written in the order Reader::run reads them.
std::vector<std::string> buildProjectFileLines(const Project& project, const DefinitionLayout& library,
                                               const std::string& saveDateTime) {
    std::vector<std::string> lines;
    lines.push_back(std::string("!Unit type|LCD display choice|") + ProgramVersion + "|" + saveDateTime + "|" +
                    encodeNotes(project.projectNotes));
    lines.push_back(std::string(project.cardCage.unitType == CardCage::UnitType::ZEX3 ? "5" : "9") +
                    (project.cardCage.lcdType == CardCage::LcdType::Small ? "|1" : "|0"));
    lines.push_back("!Card Configuration...");
    // All CageCount card lines are written, so the reader fills every cage and the module heading
    // follows.
    for (int cage = 1; cage <= CardCage::CageCount; ++cage) lines.push_back(cardLine(project.cardCage.cages[static_cast<std::size_t>(cage)]));
    lines.push_back("!Module list...");
    for (const Jobrecord& instance : project.instances()) lines.push_back(moduleLine(instance, library));
    lines.push_back("!Display definition");
    lines.insert(lines.end(), project.displays.begin(), project.displays.end());
    lines.push_back("!TX telemetry definition");
    for (const TelemetryRow& row : project.txRows)
        if (!row[TlmPort].empty()) lines.push_back(telemetryLine(row));
    lines.push_back("!RX telemetry definition");
    for (const TelemetryRow& row : project.rxRows)
        if (!row[TlmPort].empty()) lines.push_back(telemetryLine(row));
    lines.push_back("!Ladder definition");
    for (const LadderRung& rung : project.ladderRows)
        if (rung.isUsed()) lines.push_back(ladderLine(rung));
    lines.push_back("!Tables");
    lines.insert(lines.end(), project.tables.begin(), project.tables.end());
    lines.push_back("!Speech");
    // Messages are written only when there is at least one report line.
    if (!project.speechReports.empty()) {
        int last = 0;
        // Messages are written up to the last non-empty one: with only 2 and 5 set, five lines go
        // out, with 1, 3 and 4 empty, and they read back into the same numbers.
        for (int m = 1; m <= SpeechMessageCount; ++m)
            if (!project.speechMessages[static_cast<std::size_t>(m)].empty()) last = m;
        for (int m = 1; m <= last; ++m) lines.push_back(project.speechMessages[static_cast<std::size_t>(m)]);
        lines.insert(lines.end(), project.speechReports.begin(), project.speechReports.end());
    }
    lines.push_back("!Basic");
    lines.insert(lines.end(), project.basicModules.begin(), project.basicModules.end());
    lines.push_back("!End of job");
    return lines;
}

bool writeProjectFile(const Project& project, const DefinitionLayout& library, const std::string& path,
                      const std::string& saveDateTime, std::string& error) {
    // Lines are built in memory first and then handed to writeLinesAtomic.
    return writeLinesAtomic(path, buildProjectFileLines(project, library, saveDateTime), error);
}

ProjectFileResult parseProjectFileLines(const std::vector<std::string>& lines, Project& project,
                                        const DefinitionLayout& library, const std::string& fileLabel) {
    return Reader(lines, project, library, fileLabel).run();
}

ProjectFileResult readProjectFile(const std::string& path, Project& project, const DefinitionLayout& library) {
    std::vector<std::string> lines;
    std::string error;
    // A file that cannot be read is Unreadable, with readTextLines' error as the message.
    if (!readTextLines(path, lines, error)) return {ProjectFileResult::Status::Unreadable, error};
    return parseProjectFileLines(lines, project, library, path);
}

}  // namespace z7
