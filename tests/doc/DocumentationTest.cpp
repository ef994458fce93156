/*
 * Tests the whole-document builder. buildDocumentation fills a line list from a project, module
 * library and settings; GenerateDocumentation wraps it to write a text file and return a result.
 * Boilerplate comes from Docintro.TXT in the settings' system directory, where each "!letter"
 * header opens a section whose body is copied in at its part. Either the B or the C section is
 * used for the operating instructions, chosen by the card cage unit type. A DocumentationProgress
 * carries step and gauge callbacks plus a haltRequested check, and a halt or a failure must leave
 * any existing output file as it was.
 */
#include "doc/Documentation.h"
#include "doc/DocumentParts.h"

#include "DocFixture.h"
#include "app/Files.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace z7;
using test::docInstance;

namespace {

using Lines = std::vector<std::string>;

// The "!x" header lines never reach the document; only their bodies do, each placed where its part
// begins.
const char* const IntroText =
    "!B ZEX7\r\nzex7 instructions\r\n!C ZEX3\r\nzex3 instructions\r\n!S x\r\n<S>\r\n!I x\r\n<I>\r\n!J x\r\n<J>\r\n"
    "!M x\r\n<M>\r\n!D x\r\n<D>\r\n!T x\r\n<T>\r\n!L x\r\n<L>\r\n!X x\r\n<X>\r\n!V x\r\n<V>\r\n";

Project namesProject() {
    Project project;
    project.clearInstances();
    project.fileName = "/work/plants/West Station.zxn";
    project.appendInstance(docInstance(31, 2, "beta", {"1", "2", "beta.Sum"}));
    project.appendInstance(docInstance(31, 2, "alpha", {"beta.Sum", "2", "alpha.Sum"}));
    project.appendInstance(docInstance(31, 2, "ALPHA", {"1", "2", "ALPHA.Sum"}));
    project.appendInstance(docInstance(30, 3, "PC", {"X.Coil", "alpha.Sum", "PC.On", "PC.Hrs"}));
    project.ladderRows[0].kinds = {8, 2, 2, 2, 2, 2, 2, 9};
    project.ladderRows[0].texts[0] = "PC.On";
    project.ladderRows[0].texts[7] = "X.Coil";
    project.tables = {"~T|S|||1|1|20|0|$0|$0|", "Integer|R1||1|R1.TBL|", ""};  // one Integer name only
    return project;
}

// Each lambda in progress() captures this, so the Recorded must outlive every use of the returned
// progress. haltRequested is left empty.
struct Recorded {
    Lines steps;
    std::vector<int> gauges;
    DocumentationProgress progress() {
        return {[this](const std::string& s) { steps.push_back(s); }, [this](int g) { gauges.push_back(g); }, {}};
    }
};

class Documentation : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("Docintro.TXT", IntroText);
        settings.systemDirectory = dir.dir();
        // The fixed time makes the first document line predictable in every test that calls build.
        settings.dateTime = "12/11/26 10:00:00";
    }
    Lines build(const Project& project, Recorded* recorded = nullptr) {
        Recorded unused;
        Lines lines;
        std::string error;
        // When no Recorded is given, the local unused receives the callbacks, and it lives until
        // the builder returns.
        EXPECT_TRUE(buildDocumentation(project, library, settings, (recorded ? recorded : &unused)->progress(), lines, error)) << error;
        return lines;
    }
    test::TempDir dir;
    ModuleLibrary library = test::docLibrary();
    DocumentationSettings settings;
};

TEST_F(Documentation, DefaultChoicesInTheirOrderWithProgress) {
    Project project;
    project.clearInstances();
    // Only the text after the last backslash is printed; namesProject shows the same for forward
    // slashes.
    project.fileName = "C:\\Plants\\West.zxn";
    project.projectNotes = "Station West\r\nbuilt 2026";
    project.speechReports = {"~R||||||1"};
    project.speechMessages = {};
    Recorded recorded;
    // Parts follow in a fixed order: the header line, operating instructions, notes framed by
    // blank lines, the section bodies, then the speech reports. REPORTS appears even with no
    // phrases.
    const Lines expected {"Project Source File: West.zxn  12/11/26 10:00:00",
                          "zex7 instructions",
                          " ", "PROGRAMMER NOTES:", " ", "Station West", "built 2026",
                          "<S>", "<I>", "<J>", "<M>", "<D>", "<T>", "<L>", "<X>",
                          "<V>", " ", " ", "REPORTS:", " ", "RPT NAME=R, RPT Trig=, RPT STOP=, LINE Trig=, LINE SEL=, SCAN Trig=, BOARD=1"};
    EXPECT_EQ(build(project, &recorded), expected);
    EXPECT_EQ(recorded.steps, (Lines {"I/O...", "Modules...", "Displays...", "TLM Arrays...", "Ladder...", "Tables...", "Speech...",
                                      "DataBases...", "Cross references..."}));
    // Each of the nine steps moves the gauge by five from 0 to 40, and the cross-reference part
    // then reports 50. With no names, no gauge follows.
    EXPECT_EQ(recorded.gauges, (std::vector<int> {0, 5, 10, 15, 20, 25, 30, 35, 40, 50}));
}

TEST_F(Documentation, UnitTypeChoosesTheInstructionsAndUncheckedPartsAreLeftOut) {
    Project project;
    project.clearInstances();
    project.cardCage.unitType = CardCage::UnitType::ZEX3;
    settings.choices = DocumentationChoices::none();
    settings.choices.operatingInstructions = true;
    settings.choices.ladderLogic = true;
    // The empty file name leaves two blanks between the label and the time.
    EXPECT_EQ(build(project), (Lines {"Project Source File:   12/11/26 10:00:00", "zex3 instructions", "<L>"}));
}

TEST_F(Documentation, DatabaseListsAndCrossReferences) {
    settings.choices = DocumentationChoices::none();
    settings.choices.databaseLists = true;
    settings.choices.crossReference = true;
    Recorded recorded;
    // Names are compared without case under each database heading. A name with no uses, such as
    // ALPHA.Sum or PC.Hrs, is still listed with nothing beneath it.
    const Lines expected {
        "Project Source File: West Station.zxn  12/11/26 10:00:00",
        "DATABASES...",
        " ", "FLOATING POINT DATABASE...", "   alpha.Sum", "   ALPHA.Sum", "   beta.Sum", "   PC.Hrs",
        " ", "STATUS DATABASE...", "   PC.On", "   X.Coil",
        "CROSS REFERENCE LISTS...",
        " ", "FLOATING POINT DATABASE...",
        "   alpha.Sum", "     PC...Pump control...Speed",
        "   ALPHA.Sum",
        "   beta.Sum", "     alpha...Adder...Input A",
        "   PC.Hrs",
        " ", "STATUS DATABASE...",
        "   PC.On", "     Ladder rung 1, Contact 0",
        "   X.Coil", "     PC...Pump control...Run command",
    };
    EXPECT_EQ(build(namesProject(), &recorded), expected);
    // The six names each move the gauge to 50 + 50*k/6, truncated: k=1 gives 58, k=2 gives 66, k=5
    // gives 91 and k=6 gives 100.
    const std::vector<int> crossReferenceGauges(recorded.gauges.end() - 6, recorded.gauges.end());
    EXPECT_EQ(crossReferenceGauges, (std::vector<int> {58, 66, 75, 83, 91, 100}));
}

TEST_F(Documentation, GenerateWritesTheFileAndReportsTheLineCount) {
    Project project = namesProject();
    const std::string path = dir.file("West Station.zxn.Txt");
    dir.write("West Station.zxn.Txt", "old document");
    const DocumentationResult result = [&] {
        // The variable is set only for this call. The header time then comes from it instead of
        // settings.dateTime, as lines[0] shows.
        const test::ScopedEnv date("SOURCE_DATE_EPOCH", "1781172000");
        return GenerateDocumentation(project, library, settings, path);
    }();
    ASSERT_TRUE(result.ok) << result.message;
    Lines lines;
    std::string error;
    ASSERT_TRUE(readTextLines(path, lines, error));
    EXPECT_EQ(result.lineCount, lines.size());
    // The message counts one line fewer than lineCount and the file hold.
    EXPECT_EQ(result.message, "Documentation file done.  " + std::to_string(lines.size() - 1) +
                                  " lines generated in file...West Station.zxn.Txt");
    EXPECT_EQ(lines[0], "Project Source File: West Station.zxn  06/11/26 10:00:00");
    const std::string bytes = dir.read("West Station.zxn.Txt");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // Lines end in CR LF, so the first line feed directly follows the first carriage return.
    EXPECT_EQ(bytes.find('\n'), bytes.find('\r') + 1);
}

TEST_F(Documentation, MissingBoilerplateWritesNothing) {
    test::TempDir empty;
    settings.systemDirectory = empty.dir();
    const std::string path = dir.file("out.Txt");
    dir.write("out.Txt", "previous");
    const DocumentationResult result = GenerateDocumentation(namesProject(), library, settings, path);
    EXPECT_FALSE(result.ok);
    // The message names the full boilerplate path, built by appending the file name to the system
    // directory.
    EXPECT_NE(result.message.find(empty.dir() + "Docintro.TXT"), std::string::npos) << result.message;
    EXPECT_EQ(dir.read("out.Txt"), "previous");
}

// A halt asked for at a part's step or in the middle of the cross reference writes nothing and
// leaves no message; the last step seen is where it stopped.
TEST_F(Documentation, HaltStopsAtTheNextPartOrNameAndWritesNothing) {
    settings.choices = DocumentationChoices::all();
    struct Case {
        std::string haltAtStep;
        int haltAtGauge;
        std::string lastStep;
    };
    // The three cases halt at the first part's step, at a middle part's step, and at gauge 66,
    // which comes after the second cross-referenced name.
    for (const Case& c : {Case {"I/O...", -1, "I/O..."}, Case {"Speech...", -1, "Speech..."}, Case {"", 66, "Cross references..."}}) {
        const std::string path = dir.file("out.Txt");
        dir.write("out.Txt", "previous");
        bool halt = false;
        std::string lastStep;
        int lastGauge = 0;
        DocumentationProgress progress;
        progress.step = [&](const std::string& s) {
            lastStep = s;
            halt = halt || s == c.haltAtStep;
        };
        progress.gauge = [&](int g) {
            lastGauge = g;
            halt = halt || g == c.haltAtGauge;
        };
        // The flag is set inside the callbacks, so the builder sees the halt the next time it
        // polls.
        progress.haltRequested = [&] { return halt; };
        const DocumentationResult result = GenerateDocumentation(namesProject(), library, settings, path, progress);
        EXPECT_FALSE(result.ok) << c.lastStep;
        EXPECT_TRUE(result.halted) << c.lastStep;
        EXPECT_EQ(result.message, "") << c.lastStep;
        EXPECT_EQ(lastStep, c.lastStep);
        if (c.haltAtGauge > 0) {
            // No gauge after 66 shows the halt was checked before the next name was processed.
            EXPECT_EQ(lastGauge, c.haltAtGauge) << "no name after the halt";
        }
        EXPECT_EQ(dir.read("out.Txt"), "previous") << c.lastStep;
    }
}

TEST_F(Documentation, UnwritableOutputIsReportedNotDone) {
    // Writing into a folder that does not exist must fail with a message of its own rather than
    // the done message.
    const DocumentationResult result = GenerateDocumentation(namesProject(), library, settings, dir.file("no/such/folder/out.Txt"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message.find("Documentation file done"), std::string::npos);
    EXPECT_FALSE(result.message.empty());
}

}  // namespace

namespace {

TEST_F(Documentation, NameWithABarDoesNotStopTheDocument) {
    Project project;
    project.clearInstances();
    // A '|' inside an instance and variable name must not stop the module part before the next
    // instance.
    project.appendInstance(docInstance(31, 2, "A|B", {"1", "2", "A|B.Sum"}));
    project.appendInstance(docInstance(31, 2, "C", {"1", "2", "C.Sum"}));
    settings.choices = DocumentationChoices::none();
    settings.choices.moduleSetup = true;
    const Lines lines = build(project);
    EXPECT_EQ(lines.back(), "C...Adder  Input A=1  Input B=2");
}

}  // namespace

namespace {

TEST_F(Documentation, DamagedListsAreDocumentedAsFarAsTheyRead) {
    Project project = namesProject();
    // Lists missing headers, fields or numbers, with negative or huge sizes, and with cells before
    // any header, must all be documented without stopping.
    project.displays = {"", "~", "~|", "text before any header|A.B", "~D|x|y|z|", "~E|0|0|9|T", "|", "@@|" + std::string(50, 'N')};
    project.tables = {"", "~", "row before any header|x", "~T|||", "~U|S|||2|-5|20|", "Integer", "~V|S|||1|2147483647|20|", "Float|R|"};
    project.speechReports = {"line before any header", "~", "~R", "|", "99999999999|x;|", "~S|a|b|c|d|e|f|g|h"};
    project.basicModules = {"", "|", "B", "B|F.BAS|I", "B|F.BAS|$0|I.After"};
    project.txRows = {TelemetryRow {}, TelemetryRow {}};
    project.rxRows = {TelemetryRow {"x", "", "", "1"}, TelemetryRow {}};
    project.ladderRows[199].kinds = {10, 99, -1, 3, 4, 5, 6, 9};
    project.cardCage.cages[8] = {0, -1, 99, 13, 17, 12, 14, 16, 2};
    settings.choices = DocumentationChoices::all();
    const Lines lines = build(project);
    // Reaching the use of the last cross-referenced name shows that no damaged list ended the
    // build.
    EXPECT_EQ(lines.back(), "     PC...Pump control...Run command");  // the use of X.Coil, the last name
    // Font 9 is not known, so its font field prints empty while the rest of the header stays.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DISPLAY NAME=E  Port=0  DSP#=0  Font=  Trigger=T"), lines.end());
    // Unknown slot values in cage 8 leave blank eight-character columns instead of stopping the
    // card cage listing.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  8   " + std::string(24, ' ') + "AI4/AO1 LOOP    COMBO   AI 4/16 Sleep   "),
              lines.end());
}

}  // namespace
