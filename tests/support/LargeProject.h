#pragma once
// The largest project the window takes: 1000 instances of one module of 40 points whose inputs
// read the outputs of other instances. It compiles clean with the module's record added to a
// library; the tests and the benchmarks of long work use it.
#include "app/Project.h"

#include <fstream>
#include <string>

namespace z7::test {

constexpr int FortyPointDefinition = 170;

// The library record of the module: 37 float inputs, two constants and one float output.
inline std::string fortyPointRecord() {
    std::string record = std::to_string(FortyPointDefinition) + "|2|Forty|Forty items.|";
    for (int i = 1; i <= 37; ++i) record += "FISS.In" + std::to_string(i) + ".I" + std::to_string(i) + "|";
    return record + "FCSC.K.K|ICSC.N.N|FOSS.Out.Out|\\";
}

// Appends the module's record to the library file at path, which ends with a line break.
inline void addFortyPointRecord(const std::string& libraryPath) {
    std::ofstream(libraryPath, std::ios::app | std::ios::binary) << fortyPointRecord() << "\r\n";
}

inline Project largeProject(int instances = MaxInstances) {
    Project p;
    p.resetToNew();
    p.clearInstances();
    p.fileName = "Large.zxn";
    for (int n = 1; n <= instances; ++n) {
        Jobrecord j;
        j.name = "M" + std::to_string(n);
        j.definitionNumber = FortyPointDefinition;
        j.category = 2;
        for (int i = 1; i <= 37; ++i) j.binding(i) = "M" + std::to_string((n * 7 + i * 13) % instances + 1) + ".Out";
        j.binding(38) = std::to_string(n % 50) + ".5";
        j.binding(39) = std::to_string(n % 100);
        j.binding(40) = j.name + ".Out";
        p.appendInstance(j);
    }
    p.projectPresent = true;
    p.markChanged();
    return p;
}

// Puts the instances of the large project into project (marked changed, so that it needs a compile).
inline void fillWithLargeProject(Project& project) {
    const Project large = largeProject();
    project.clearInstances();
    for (const Jobrecord& instance : large.instances()) project.appendInstance(instance);
    project.projectPresent = true;
    project.markChanged();
}

}  // namespace z7::test
