// Difference of two versions of the largest project (1000 module instances of 40 bound items, a
// full ladder, 200 telemetry rows, 20 BASIC modules with 300-line sources) that differ in 50 places.
#include "diff/ProjectDiff.h"
#include "library/ModuleLibrary.h"

#include "../tests/support/LargeProject.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

const z7::ModuleLibrary& benchLibrary() {
    static const z7::ModuleLibrary library = [] {
        z7::ModuleLibrary lib;
        std::vector<std::string> messages;
        lib.loadFromLines({z7::test::fortyPointRecord()}, messages);
        return lib;
    }();
    return library;
}

constexpr int Instances = 1000;

// Appended rather than "M" + number, which GCC 12 warns about wrongly in a release build.
std::string numbered(const char* prefix, int n, const char* suffix = "") {
    std::string text = prefix;
    text += std::to_string(n);
    text += suffix;
    return text;
}
constexpr int Basics = 20;

z7::Project makeProject() {
    z7::Project p;
    p.resetToNew();
    p.clearInstances();
    for (int n = 1; n <= Instances; ++n) {
        z7::Jobrecord j;
        j.name = numbered("M", n);
        j.definitionNumber = 170;
        // Same scheme as the compile benchmark: n=1000, i=37 gives (7000+481)%1000+1 = 482, so
        // "M482.Out".
        for (int i = 1; i <= 37; ++i) j.binding(i) = numbered("M", (n * 7 + i * 13) % Instances + 1, ".Out");
        j.binding(38) = numbered("", n % 50, ".5");
        j.binding(39) = std::to_string(n % 100);
        j.binding(40) = j.name + ".Out";
        p.appendInstance(j);
    }
    // Rung r reads M(r+1).Out in cell 0 and M(r+2).Out in cell 2, and drives C(r+1).Coil.
    for (int r = 0; r < z7::MaxLadderRows; ++r) {
        z7::LadderRung& rung = p.ladderRows[static_cast<std::size_t>(r)];
        rung.kinds = {8, 2, 7, 2, 2, 2, 2, 9};
        rung.texts[0] = numbered("M", r + 1, ".Out");
        rung.texts[2] = numbered("M", r + 2, ".Out");
        rung.texts[7] = numbered("C", r + 1, ".Coil");
    }
    // Telemetry row t sends the output of M(t+1).
    for (int t = 0; t < 200; ++t)
        p.txRows.push_back({"21", "Us", "1", std::to_string(t + 1), "-", numbered("M", t + 1, ".Out"), "", "Float", "", ""});
    for (int b = 1; b <= Basics; ++b)
        p.basicModules.push_back(numbered("B", b, "|") + numbered("B", b, ".BAS|IM1.Out|I2.5|") + numbered("fB", b, ".A|$0|$0"));
    return p;
}

// Sources of 300 lines; one line of one source differs in the later version.
std::map<std::string, std::vector<std::string>> makeSources(bool later) {
    std::map<std::string, std::vector<std::string>> sources;
    for (int b = 1; b <= Basics; ++b) {
        std::vector<std::string>& lines = sources[numbered("B", b, ".BAS")];
        // Line l=1 reads "10 LET X1=X1+1". Index 150 is l=151, "1510 LET X15=X1+1", which the
        // later version replaces with a line that keeps the same number.
        for (int l = 1; l <= 300; ++l) lines.push_back(numbered("", l * 10, " LET X") + numbered("", l % 17, "=X") + numbered("", l % 5, "+1"));
    }
    if (later) sources["B7.BAS"][150] = "1510 LET Y=2";
    return sources;
}

// The map is held by reference, so it must outlive the reader. Names that are not in the map
// report false.
z7::SourceReader readerOf(const std::map<std::string, std::vector<std::string>>& sources) {
    return [&sources](const std::string& name, std::vector<std::string>& lines) {
        const auto found = sources.find(name);
        if (found == sources.end()) return false;
        lines = found->second;
        return true;
    };
}

void BM_DiffLargestProject(benchmark::State& state) {
    const z7::Project before = makeProject();
    z7::Project after = before;
    // 49 edits in the project and one in a source: 30 bindings, 5 instance notes, 5 rungs,
    // 5 telemetry rows, 4 BASIC settings.
    for (int k = 0; k < 30; ++k) after.instance(k * 33 + 1).binding(k % 37 + 1) = "M999.Out";
    // The notes change on instances 5, 205, 405, 605 and 805.
    for (int k = 0; k < 5; ++k) after.instance(k * 200 + 5).notes = "Changed";
    // The on-delay is set to "5" on rungs 0, 40, 80, 120 and 160.
    for (int k = 0; k < 5; ++k) after.ladderRows[static_cast<std::size_t>(k * 40)].onDelay.assign(1, '5');
    for (int k = 0; k < 5; ++k) after.txRows[static_cast<std::size_t>(k * 40)][z7::TlmMult] = "10.0";
    for (int k = 0; k < 4; ++k) {
        std::string& line = after.basicModules[static_cast<std::size_t>(k * 5)];
        // Modules B1, B6, B11 and B16 move their second input from I2.5 to I3.5; the replaced
        // length 6 is the length of "|I2.5|".
        line.replace(line.find("|I2.5|"), 6, "|I3.5|");
    }
    const auto sourcesBefore = makeSources(false);
    const auto sourcesAfter = makeSources(true);
    // The library comes first, then the readers for the earlier and the later sources.
    const z7::DiffOptions options {&benchLibrary(), readerOf(sourcesBefore), readerOf(sourcesAfter)};
    for (auto _ : state) {
        const std::vector<z7::Difference> differences = z7::diffProjects(before, after, options);
        // 30 + 5 + 5 + 5 + 4 project edits plus one source line make 50, so each edit must come
        // out as exactly one difference.
        if (differences.size() != 50) state.SkipWithError("expected 50 differences");
        benchmark::DoNotOptimize(differences.data());
    }
}

}  // namespace

BENCHMARK(BM_DiffLargestProject)->Unit(benchmark::kMillisecond);
