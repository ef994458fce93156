// Each single edit of the example project shows as exactly its own difference lines, and what the
// compile assigns (RAM blocks) shows as none.
#include "app/ProjectFile.h"
#include "app/TableLines.h"
#include "diff/ProjectDiff.h"
#include "library/ModuleLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using z7::Project;

// Loads the module library from the source tree's system folder and reads the PUMPSTN example with
// it; every test diffs copies of this project.
struct Example {
    z7::ModuleLibrary library;
    Project project;

    Example() {
        std::vector<std::string> messages;
        EXPECT_TRUE(library.load(Z7_SOURCE_DIR "/system/", messages));
        project.resetToNew();
        const z7::ProjectFileResult read = z7::readProjectFile(Z7_SOURCE_DIR "/examples/projects/PUMPSTN.zxn", project, library);
        EXPECT_TRUE(read.ok()) << read.message;
    }
};

// Instances are numbered from 1 to instanceCount, and a missing name throws so a mistyped case
// fails at once.
z7::Jobrecord& instanceNamed(Project& p, const std::string& name) {
    for (int n = 1; n <= p.instanceCount(); ++n)
        if (p.instance(n).name == name) return p.instance(n);
    throw std::runtime_error("no instance " + name);
}

// Flattens every difference into its printed lines, keeping their order.
std::vector<std::string> textOf(const std::vector<z7::Difference>& differences) {
    std::vector<std::string> lines;
    for (const z7::Difference& d : differences)
        for (const std::string& line : z7::differenceLines(d)) lines.push_back(line);
    return lines;
}

// One edit applied to a copy of the example, with the exact lines it must produce.
struct EditCase {
    const char* what;
    std::function<void(Project&)> edit;
    std::vector<std::string> expected;
};

TEST(ProjectDiff, EachEditShowsAsItsOwnLines) {
    const Example example;
    const std::vector<EditCase> cases = {
        {"a constant", [](Project& p) { instanceNamed(p, "WETWELL").binding(5) = "25"; },
         {"~ instance WETWELL: Value at 20 mA: 20 -> 25"}},
        {"an input and the notes", [](Project& p) {
             // The library labels binding 4 of PUMP1 as Output command, and the notes line is
             // listed before it even though the notes are set second.
             instanceNamed(p, "PUMP1").binding(4) = "ALT.Run2";
             instanceNamed(p, "PUMP1").notes = "Spare";
         },
         {"~ instance PUMP1: notes: (empty) -> Spare", "~ instance PUMP1: Output command: ALT.Run1 -> ALT.Run2"}},
        {"an instance removed", [](Project& p) { p.removeInstance(p.instanceCount() - 1); }, {"- instance PRINTER: Report printer"}},
        {"an instance added", [](Project& p) {
             // A copy of PUMP2 under a new name is appended, so only the addition is reported.
             z7::Jobrecord j = instanceNamed(p, "PUMP2");
             j.name = "PUMP3";
             p.appendInstance(j);
         },
         {"+ instance PUMP3: Digital output"}},
        {"an instance moved", [](Project& p) { std::swap(p.instance(p.instanceCount() - 1), p.instance(p.instanceCount())); },
         {"~ instance PRINTER: position: 30 -> 31"}},
        {"an instance's block", [](Project& p) { instanceNamed(p, "WETWELL").ramStart = 4096; }, {}},
        {"a card", [](Project& p) { p.cardCage.code(1, 2) = 12; }, {"~ card cage 1 slot 2: card: 11 -> 12"}},
        {"the unit type", [](Project& p) { p.cardCage.unitType = z7::CardCage::UnitType::ZEX3; }, {"~ card: unit type: ZEX7 -> ZEX3"}},
        {"a rung's delay", [](Project& p) { p.ladderRows[1].onDelay = "3"; },
         {"~ ladder rung 2: [open PUMP2RUN.In] [angle] [none] [none] [none] [none] [none] [none] on 0 off 0 -> "
          "[open PUMP2RUN.In] [angle] [none] [none] [none] [none] [none] [none] on 3 off 0"}},
        {"a rung removed", [](Project& p) { p.ladderRows[2] = z7::LadderRung {}; },
         {"- ladder rung 3: [open HILVL.HH] [wire] [wire] [wire] [wire] [wire] [wire] [coil HIGHLVL.Coil] on 5 off 10"}},
        {"a display's trigger", [](Project& p) { p.displays[0] = "~Wet well|0|1|0|HORN.Out|"; },
         {"~ display Wet well: trigger: System.SecTrg -> HORN.Out"}},
        {"a display line", [](Project& p) { p.displays[2] = "Wet well  @@.@ m|WETWELL.Val|2|3|4|5|6|7|8|9|10"; },
         {"~ display Wet well: line 2: Wet well  @@.@ ft|WETWELL.Val|2|3|4|5|6|7|8|9|10 -> "
          "Wet well  @@.@ m|WETWELL.Val|2|3|4|5|6|7|8|9|10"}},
        {"a TX row", [](Project& p) { p.txRows[11][z7::TlmName] = "HORN.Out"; },
         {"~ tx: row 12: 21|Us|1|5|9|||Status -> 21|Us|1|5|9|HORN.Out||Status"}},
        {"an RX row removed", [](Project& p) { p.rxRows.pop_back(); }, {"- rx: row 3: 21|1|Us|4|-|GlobalRTC||Integer"}},
        {"a table cell", [](Project& p) { p.tables[1] = "Float|STARTLVL||8.5|7.5|7|STARTLVL.TBL|"; },
         {"~ table LVLCURVE: line 1: Float|STARTLVL||8|7.5|7|STARTLVL.TBL| -> Float|STARTLVL||8.5|7.5|7|STARTLVL.TBL|"}},
        {"a table's block", [](Project& p) { p.tables[0] = z7::tableHeaderWithBlock(p.tables[0], 100, 200); }, {}},
        {"a table removed", [](Project& p) { p.tables.clear(); }, {"- table LVLCURVE"}},
        {"a speech report's board", [](Project& p) { p.speechReports[0] = "~ALMRPT|ALARMS.AlmTrg|System.Logon||||2"; },
         {"~ speech ALMRPT: board: 1 -> 2"}},
        {"a phrase", [](Project& p) { p.speechMessages[35] = "River Rd station"; },
         {"~ phrase 35: text: River Road pump station -> River Rd station"}},
        {"a BASIC setting", [](Project& p) {
             // Only parameter 2 differs from the stored line, so one line is reported.
             p.basicModules[0] = "PUMPCTL1|PUMPCTL.BAS|IWETWELL.Val|I6.0|I4.0|I0.5|I1|IPUMP1FLT.In|ISTARTLVL.TBL|ISTOPLVL.TBL|"
                                 "fPUMPCTL1.SPEED|nPUMPCTL1.RUN!|sPUMPCTL1.STATE$[20]|fPUMPCTL1.ITERM|$0|$0";
         },
         {"~ basic PUMPCTL1: parameter 2: I5.0 -> I6.0"}},
        {"a BASIC module removed", [](Project& p) { p.basicModules.pop_back(); }, {"- basic BLOWER: BLOWSEQ.BAS"}},
        {"the project notes", [](Project& p) { p.projectNotes = "Moved"; },
         {"~ project: notes: River Road pump station: two submersible pumps on a wet well,\\flow meter, radio telemetry to "
          "the RIVERNET master, alarm dialer. -> Moved"}},
    };
    // The library names the bindings, and the two empty readers mean no BASIC sources are
    // compared.
    const z7::DiffOptions options {&example.library, {}, {}};
    for (const EditCase& c : cases) {
        // Each case edits a fresh copy, so edits never add up across cases.
        Project after = example.project;
        c.edit(after);
        EXPECT_EQ(textOf(z7::diffProjects(example.project, after, options)), c.expected) << c.what;
    }
}

TEST(ProjectDiff, AProjectEqualsItself) {
    const Example example;
    EXPECT_TRUE(z7::diffProjects(example.project, example.project, {&example.library, {}, {}}).empty());
}

TEST(ProjectDiff, WithoutTheLibraryBindingsAreNumbered) {
    const Example example;
    Project after = example.project;
    instanceNamed(after, "WETWELL").binding(5) = "25";
    // Without options, the binding is named by its number, entry 5.
    EXPECT_EQ(textOf(z7::diffProjects(example.project, after)), std::vector<std::string> {"~ instance WETWELL: entry 5: 20 -> 25"});
}

// Sources are compared only where both sides find theirs.
TEST(ProjectDiff, SourcesShowAsUnifiedDiffs) {
    const Example example;
    const std::map<std::string, std::vector<std::string>> before {{"PUMPCTL.BAS", {"10 A=1", "20 B=2", "30 END"}},
                                                                  {"BLOWSEQ.BAS", {"10 C=3"}}};
    const std::map<std::string, std::vector<std::string>> after {{"PUMPCTL.BAS", {"10 A=1", "20 B=5", "30 END"}},
                                                                 {"BLOWSEQ.BAS", {"10 C=3"}}};
    // Builds a reader over one map: it copies the lines of a named file and returns false when the
    // name is absent. The returned lambda holds the map by reference, so each map must outlive the
    // options using it.
    const auto reader = [](const std::map<std::string, std::vector<std::string>>& files) {
        return [&files](const std::string& name, std::vector<std::string>& lines) {
            const auto found = files.find(name);
            if (found == files.end()) return false;
            lines = found->second;
            return true;
        };
    };
    const z7::DiffOptions options {&example.library, reader(before), reader(after)};
    // The project is diffed against itself, yet PUMPCTL.BAS differs between the two readers and is
    // shown. BLOWSEQ.BAS is equal on both sides and adds nothing.
    EXPECT_EQ(textOf(z7::diffProjects(example.project, example.project, options)),
              (std::vector<std::string> {"~ source PUMPCTL.BAS", "--- a/PUMPCTL.BAS", "+++ b/PUMPCTL.BAS", "@@ -1,3 +1,3 @@", " 10 A=1",
                                         "-20 B=2", "+20 B=5", " 30 END"}));

    const std::map<std::string, std::vector<std::string>> none;
    const z7::DiffOptions missing {&example.library, reader(before), reader(none)};
    EXPECT_TRUE(z7::diffProjects(example.project, example.project, missing).empty());
}

}  // namespace
