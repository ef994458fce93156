/*
 * Round-trips the section lines of project files through their parsed records: every display,
 * table, speech and BASIC module line of each shipped .zxn example must be written back unchanged
 * after parsing. Further tests pin down how a BASIC module line splits into name, file, parameters
 * and RAM bounds, and how short or overlong lines are evened out on writing. They also cover how a
 * table header takes new RAM bounds. sectionOf cuts one "!" section out of a file already split
 * into lines for these checks.
 */
#include "app/BasicModuleLine.h"
#include "app/BlockLines.h"
#include "app/DisplayLines.h"
#include "app/Files.h"
#include "app/SpeechLines.h"
#include "app/TableLines.h"
#include "app/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace z7;

namespace {

// The lines of one "!" section of a project file.
std::vector<std::string> sectionOf(const std::vector<std::string>& lines, const std::string& header) {
    // Returns an empty list when the header is absent. Otherwise it collects the lines after the
    // header up to the next line starting with "!", or up to the end of the file.
    std::vector<std::string> section;
    auto it = std::find(lines.begin(), lines.end(), header);
    if (it == lines.end()) return section;
    for (++it; it != lines.end() && !startsWith(*it, "!"); ++it) section.push_back(*it);
    return section;
}

}  // namespace

// The lines the editors save read into their records and write back unchanged, for every section
// line of the shipped projects.
TEST(SectionLines, ShippedLinesWriteBackFromTheirRecords) {
    // The examples are read from the source tree named by Z7_SOURCE_DIR, so the working folder
    // does not matter.
    for (const auto& entry : std::filesystem::directory_iterator(Z7_SOURCE_DIR "/examples/projects")) {
        if (entry.path().extension() != ".zxn") continue;  // a plant model lives beside its project
        std::string bytes, error;
        ASSERT_TRUE(readFileBytes(entry.path().string(), bytes, error)) << error;
        const std::vector<std::string> lines = splitLines(bytes);

        const std::vector<std::string> displays = sectionOf(lines, "!Display definition");
        // Every shipped project must have display and BASIC lines, so an empty section here means
        // its header was not found; tables and speech may be empty.
        ASSERT_FALSE(displays.empty());
        for (const std::string& line : displays) {
            if (isDisplayHeader(line)) EXPECT_EQ(displayHeaderLine(parseDisplayHeader(line)), line);
            else EXPECT_EQ(displayTextLine(parseDisplayTextLine(line)), line);
        }

        // A table row is parsed with the column count of the header before it, so columns carries
        // over from each header to the rows that follow.
        int columns = 0;
        for (const std::string& line : sectionOf(lines, "!Tables")) {
            if (isTableHeader(line)) {
                const TableHeader header = parseTableHeader(line);
                columns = header.columns;
                EXPECT_EQ(tableHeaderLine(header), line);
            } else {
                EXPECT_EQ(tableRowLine(parseTableRow(line, columns)), line);
            }
        }

        const std::vector<std::string> speech = sectionOf(lines, "!Speech");
        // Lines before the first speech header are skipped. From there on, each line is either a
        // header or a message line.
        for (auto it = std::find_if(speech.begin(), speech.end(), isSpeechHeader); it != speech.end(); ++it) {
            if (isSpeechHeader(*it)) EXPECT_EQ(speechHeaderLine(parseSpeechHeader(*it)), *it);
            else EXPECT_EQ(speechLineText(parseSpeechLine(*it)), *it);
        }

        const std::vector<std::string> basic = sectionOf(lines, "!Basic");
        ASSERT_FALSE(basic.empty());
        for (const std::string& line : basic) EXPECT_EQ(basicModuleText(parseBasicModuleLine(line)), line);
    }
}

TEST(SectionLines, BasicModuleLineFields) {
    // Parameters run from the third field up to the first field that begins with "$". Each keeps
    // its type letter and value, and an empty field becomes an empty parameter, giving five
    // parameters before the two bounds.
    const BasicModuleLine module = parseBasicModuleLine("P1|PUMP.BAS|I5||ITANK.LEVEL|sP1.MSG$[20]|tP1.DONE!!|$40F010|$40F02F");
    EXPECT_EQ(module.name, "P1");
    EXPECT_EQ(module.fileName, "PUMP.BAS");
    // A "$" inside an output name does not end the parameters; only a field that begins with one.
    EXPECT_EQ(module.parameters, (std::vector<BasicParameter> {
                                     {'I', "5"}, {}, {'I', "TANK.LEVEL"}, {'s', "P1.MSG$[20]"}, {'t', "P1.DONE!!"}}));
    // The bounds are read as hexadecimal after the "$".
    EXPECT_EQ(module.ramStart, 0x40F010u);
    EXPECT_EQ(module.ramEnd, 0x40F02Fu);

    struct Case {
        std::string line;
        std::string written;  // after reading
    };
    // In each of these cases writing gives the name, the file and both bounds. A missing bound is
    // filled with $0, and anything after the second bound is dropped.
    for (const Case& c : {
             Case {"A|A.BAS|fA.X", "A|A.BAS|fA.X|$0|$0"},      // no block fields yet
             Case {"A|A.BAS|$40F000", "A|A.BAS|$40F000|$0"},   // one bound only
             Case {"A|A.BAS|I|$0|$0|extra", "A|A.BAS|I|$0|$0"},  // an input letter without a value stays
             Case {"A", "A||$0|$0"},
         })
        EXPECT_EQ(basicModuleText(parseBasicModuleLine(c.line)), c.written) << c.line;

    // findBasicModule matches the whole name, not a prefix, and returns the first match. It
    // returns the list size when nothing matches.
    const std::vector<std::string> lines = {"AB|X.BAS|$0|$0", "A|Y.BAS|$0|$0", "A|Z.BAS|$0|$0"};
    EXPECT_EQ(findBasicModule(lines, "A"), 1u);
    EXPECT_EQ(findBasicModule(lines, "B"), lines.size());
    EXPECT_EQ(basicModuleName("AB|X.BAS"), "AB");
}

// Only the ninth and tenth fields, the bounds, are rewritten, and a shorter header is padded with
// empty fields up to them. Other fields keep their stored spelling, and the result must parse back
// to the bounds given.
TEST(SectionLines, TableBlockBoundsReplaceOnlyTheirFields) {
    struct Case {
        std::string header;
        std::string withBlock;
    };
    for (const Case& c : {
             Case {"~T|R|||03|2|20|1|$0|$0|", "~T|R|||03|2|20|1|$40F000|$40F00F|"},  // "03" stays as stored
             Case {"~T|R|||3|2|20|1|", "~T|R|||3|2|20|1|$40F000|$40F00F|"},
             Case {"~T|R|W", "~T|R|W||||||$40F000|$40F00F|"},  // a short header keeps its last field
         }) {
        EXPECT_EQ(tableHeaderWithBlock(c.header, 0x40F000, 0x40F00F), c.withBlock) << c.header;
        const TableHeader header = parseTableHeader(c.withBlock);
        EXPECT_EQ(header.ramStart, 0x40F000u);
        EXPECT_EQ(header.ramEnd, 0x40F00Fu);
    }
}
