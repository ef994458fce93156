/*
 * next() builds one project by filling the sections in a fixed order: instances, RX rows, ladder,
 * BASIC modules, tables, displays, then speech reports. This order lets later sections bind names
 * that earlier ones defined. names_ holds the defined output names by database letter and is
 * cleared for each project; nameOf draws from it or falls back to a literal. All randomness comes
 * from one seeded mt19937, so a seed always gives the same sequence of projects.
 */
#pragma once
// Random projects that are valid by construction, over the compiler tests' module library and the
// BASIC object files of tests/fixtures/compiler/basic: every name they use is defined somewhere in
// the project, every size is a small whole number, and the stored lines are written by the
// records their editors save through.
#include "app/BasicModuleLine.h"
#include "app/DisplayLines.h"
#include "app/SpeechLines.h"
#include "app/TableLines.h"
#include "compiler/CompilerTestSupport.h"

#include <map>
#include <random>

namespace z7::test {

class RandomProject {
public:
    explicit RandomProject(unsigned seed) : random_(seed) {}

    Project next() {
        Project project = emptyProject();
        names_.clear();
        addInstances(project);
        addRxRows(project);
        addLadder(project);
        addBasicModules(project);
        addTables(project);
        addDisplays(project);
        addSpeechReports(project);
        return project;
    }

private:
    // A value in [0, n); n must be positive, and pick needs a nonempty vector.
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    template <typename T>
    const T& pick(const std::vector<T>& from) { return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))]; }
    // A defined name of that database letter (F, I, D, S), or the fallback when there is none yet.
    std::string nameOf(char letter, const std::string& fallback) {
        const auto& names = names_[letter];
        // One time in three it returns the fallback even when names exist, so literal constants
        // keep appearing.
        return names.empty() || below(3) == 0 ? fallback : pick(names);
    }

    void addInstances(Project& project) {
        // Definitions without cards or ports: the I/O check has its own tests.
        static const std::vector<int> definitions = {5, 7, 8, 9, 18, 168, 170};
        const int count = below(12);
        for (int n = 1; n <= count; ++n) {
            const int number = pick(definitions);
            const Modul& definition = testLibrary().definition(number);
            const std::string name = "M" + std::to_string(n);
            std::vector<std::string> bindings;
            std::vector<std::pair<char, std::string>> outputs;
            // Outputs are named after the instance, constants get 1 to 16, and inputs get a
            // defined name of their letter or the fallback 2.5 or 1.
            for (int e = 1; e <= definition.inputsAndConstants() + definition.outputCount; ++e) {
                const ModuleEntry& entry = definition.entry(e);
                if (entry.direction() == 'O') {
                    bindings.push_back(name + "." + entry.suffix);
                    // Array outputs are never offered as bindings to later entries.
                    if (!entry.isArray()) outputs.emplace_back(entry.databaseLetter(), bindings.back());
                } else if (entry.direction() == 'C') {
                    bindings.push_back(std::to_string(1 + below(16)));
                } else {
                    bindings.push_back(nameOf(entry.databaseLetter(), entry.databaseLetter() == 'F' ? "2.5" : "1"));
                }
            }
            project.appendInstance(makeInstance(name, number, bindings));
            // Outputs are registered only after the instance is built, so no instance binds its
            // own outputs.
            for (const auto& [letter, output] : outputs) names_[letter].push_back(output);
        }
    }

    void addRxRows(Project& project) {
        const int arrays = below(3);
        for (int a = 1; a <= arrays; ++a) {
            // Array a uses channel 3a: 3, 6.
            const std::string channel = std::to_string(3 * a);
            int word = 1;
            for (int k = below(4) + 1; k > 0; --k) {
                const bool status = below(3) == 0;
                const std::string type = status ? "Status" : pick(std::vector<std::string> {"Integer", "Float", "Long Int"});
                for (int bit = 1; bit <= (status ? 16 : 1); ++bit) {
                    // Array 2, word 3, status bit 4 gives the name "R2W3B4.5".
                    const std::string name = "R" + std::to_string(a) + "W" + std::to_string(word) + (status ? "B" + std::to_string(bit) : "") + ".5";
                    project.rxRows.push_back({channel, "5", "Us", std::to_string(word), status ? std::to_string(bit) : "-", name, "", type, "", "$0"});
                    names_[status ? 'D' : type == "Float" ? 'F' : 'I'].push_back(name);
                }
                // A status or Integer word takes one word, Float and Long Int take two.
                word += type == "Integer" || status ? 1 : 2;
            }
        }
    }

    void addLadder(Project& project) {
        const int rungs = below(5);
        for (int r = 0; r < rungs; ++r) {
            LadderRung& rung = project.ladderRows[static_cast<std::size_t>(r)];
            // The first cell is an open or closed contact, the last a coil, and the six between
            // get kind 2.
            rung.kinds = {below(2) ? CellOpenKind : CellClosedKind, 2, 2, 2, 2, 2, 2, CellCoilKind};
            rung.texts[0] = nameOf('D', "");
            // With no D name yet, the contact cell also gets kind 2.
            if (rung.texts[0].empty()) rung.kinds[0] = 2;
            rung.texts[7] = "C" + std::to_string(r) + ".Coil";
            rung.onDelay = std::to_string(below(3));
            rung.offDelay = below(2) ? "0" : nameOf('I', "1");
            // The coil becomes a D name for later rungs and sections.
            names_['D'].push_back(rung.texts[7]);
        }
        project.ladderGridRows = std::max(rungs, MinLadderGridRows);
    }

    void addBasicModules(Project& project) {
        for (int b = below(3); b > 0; --b) {
            const std::string name = "B" + std::to_string(b);
            BasicModuleLine module {name, "PUMP.BAS", {{'I', nameOf('F', "4")}, {'I', "1"}, {'f', name + ".OUT"}, {'t', name + ".DONE!!"}}, 0, 0};
            if (below(2)) module = {name, "VALVE.BAS", {{'I', nameOf('I', "7")}}, 0, 0};
            project.basicModules.push_back(basicModuleText(module));
            // Only the PUMP output is registered, as an F name.
            if (module.fileName == "PUMP.BAS") names_['F'].push_back(name + ".OUT");
        }
    }

    void addTables(Project& project) {
        if (names_['I'].empty()) return;
        for (int t = below(3); t > 0; --t) {
            TableHeader header;
            header.name = "T" + std::to_string(t);
            header.readSelector = pick(names_['I']);
            header.rows = below(3) + 1;
            header.columns = below(4) + 1;
            project.tables.push_back(tableHeaderLine(header));
            for (int r = 1; r <= header.rows; ++r) {
                TableRow row {pick(std::vector<std::string> {"Integer", "Float", "Status"}), header.name + "R" + std::to_string(r), "", {}, ""};
                // One cell in three is left empty; the others hold 0 to 99.
                for (int c = 1; c <= header.columns; ++c) row.cells.push_back(below(3) ? std::to_string(below(100)) : std::string());
                row.output = row.name + ".TBL";
                project.tables.push_back(tableRowLine(row));
            }
        }
    }

    void addDisplays(Project& project) {
        // Headers need a D name, and each text line needs F names for its two variables.
        if (names_['D'].empty() || names_['F'].empty()) return;
        for (int d = below(3); d > 0; --d) {
            project.displays.push_back(displayHeaderLine({"Page" + std::to_string(d), 0, d, below(3), pick(names_['D'])}));
            for (int l = below(3) + 1; l > 0; --l) {
                DisplayTextLine line {"Value @@@.@ and @@.@", freeDisplaySlots()};
                line.variables[0] = pick(names_['F']);
                line.variables[1] = pick(names_['F']);
                project.displays.push_back(displayTextLine(line));
            }
        }
    }

    // Reports speak through the speech card that their board names in the first cage.
    void addSpeechReports(Project& project) {
        for (int s = below(3); s > 0; --s) {
            SpeechHeader header {"SP" + std::to_string(s), {nameOf('D', ""), "", "", "", ""}, 1 + below(8)};
            // Card code 3 in cage 1 at the report's board, 1 to 8; two reports may pick the same
            // board.
            project.cardCage.cages[1][static_cast<std::size_t>(header.board)] = 3;
            project.speechReports.push_back(speechHeaderLine(header));
            for (int l = below(3) + 1; l > 0; --l) {
                SpeechLine line;
                line[1] = std::to_string(1 + below(34));
                // Field 1 gets 1 to 34; field 2 gets, half the time when an F name exists, a
                // variable with the default picture.
                if (!names_['F'].empty() && below(2)) line[2] = pick(names_['F']) + ";" + DefaultSpeechPicture;
                project.speechReports.push_back(speechLineText(line));
            }
        }
    }

    // Kind values written into rung.kinds.
    static constexpr int CellOpenKind = 8, CellClosedKind = 7, CellCoilKind = 9;
    std::mt19937 random_;
    std::map<char, std::vector<std::string>> names_;
};

}  // namespace z7::test
