#pragma once
// Random projects that are valid by construction, over the compiler tests' module library: every
// name they use is defined somewhere in the project, every size is a small whole number, and the
// rungs, telemetry rows, tables and displays have the shapes their editors save.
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
        addTables(project);
        addDisplays(project);
        return project;
    }

private:
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    template <typename T>
    const T& pick(const std::vector<T>& from) { return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))]; }
    // A defined name of that database letter (F, I, D, S), or the fallback when there is none yet.
    std::string nameOf(char letter, const std::string& fallback) {
        const auto& names = names_[letter];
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
            for (int e = 1; e <= definition.inputsAndConstants() + definition.outputCount; ++e) {
                const ModuleEntry& entry = definition.entry(e);
                if (entry.direction() == 'O') {
                    bindings.push_back(name + "." + entry.suffix);
                    if (!entry.isArray()) outputs.emplace_back(entry.databaseLetter(), bindings.back());
                } else if (entry.direction() == 'C') {
                    bindings.push_back(std::to_string(1 + below(16)));
                } else {
                    bindings.push_back(nameOf(entry.databaseLetter(), entry.databaseLetter() == 'F' ? "2.5" : "1"));
                }
            }
            project.appendInstance(makeInstance(name, number, bindings));
            for (const auto& [letter, output] : outputs) names_[letter].push_back(output);
        }
    }

    void addRxRows(Project& project) {
        const int arrays = below(3);
        for (int a = 1; a <= arrays; ++a) {
            const std::string channel = std::to_string(3 * a);
            int word = 1;
            for (int k = below(4) + 1; k > 0; --k) {
                const bool status = below(3) == 0;
                const std::string type = status ? "Status" : pick(std::vector<std::string> {"Integer", "Float", "Long Int"});
                for (int bit = 1; bit <= (status ? 16 : 1); ++bit) {
                    const std::string name = "R" + std::to_string(a) + "W" + std::to_string(word) + (status ? "B" + std::to_string(bit) : "") + ".5";
                    project.rxRows.push_back({channel, "5", "Us", std::to_string(word), status ? std::to_string(bit) : "-", name, "", type, "", "$0"});
                    names_[status ? 'D' : type == "Float" ? 'F' : 'I'].push_back(name);
                }
                word += type == "Integer" || status ? 1 : 2;
            }
        }
    }

    void addLadder(Project& project) {
        const int rungs = below(5);
        for (int r = 0; r < rungs; ++r) {
            LadderRung& rung = project.ladderRows[static_cast<std::size_t>(r)];
            rung.kinds = {below(2) ? CellOpenKind : CellClosedKind, 2, 2, 2, 2, 2, 2, CellCoilKind};
            rung.texts[0] = nameOf('D', "");
            if (rung.texts[0].empty()) rung.kinds[0] = 2;
            rung.texts[7] = "C" + std::to_string(r) + ".Coil";
            rung.onDelay = std::to_string(below(3));
            rung.offDelay = below(2) ? "0" : nameOf('I', "1");
            names_['D'].push_back(rung.texts[7]);
        }
        project.ladderGridRows = std::max(rungs, MinLadderGridRows);
    }

    void addTables(Project& project) {
        if (names_['I'].empty()) return;
        const int tables = below(3);
        for (int t = 1; t <= tables; ++t) {
            const int rows = below(3) + 1;
            const int columns = below(4) + 1;
            const std::string name = "T" + std::to_string(t);
            project.tables.push_back("~" + name + "|" + pick(names_['I']) + "|||" + std::to_string(rows) + "|" +
                                     std::to_string(columns) + "|20|0|$0|$0|");
            for (int r = 1; r <= rows; ++r) {
                const std::string type = pick(std::vector<std::string> {"Integer", "Float", "Status"});
                const std::string row = name + "R" + std::to_string(r);
                std::string line = type + "|" + row + "||";
                for (int c = 1; c <= columns; ++c) line += (below(3) ? std::to_string(below(100)) : std::string()) + "|";
                project.tables.push_back(line + row + ".TBL|");
            }
        }
    }

    void addDisplays(Project& project) {
        if (names_['D'].empty() || names_['F'].empty()) return;
        const int displays = below(3);
        for (int d = 1; d <= displays; ++d) {
            project.displays.push_back("~Page" + std::to_string(d) + "|0|" + std::to_string(d) + "|0|" + pick(names_['D']) + "|");
            for (int l = below(3) + 1; l > 0; --l)
                project.displays.push_back("Value @@@.@ and @@.@|" + pick(names_['F']) + "|" + pick(names_['F']) + "|3|4|5|6|7|8|9|10");
        }
    }

    static constexpr int CellOpenKind = 8, CellClosedKind = 7, CellCoilKind = 9;
    std::mt19937 random_;
    std::map<char, std::vector<std::string>> names_;
};

}  // namespace z7::test
