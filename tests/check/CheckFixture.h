#pragma once
// A project over the shipped module library, built instance by instance, and the findings of one
// rule over it.
#include "check/ProjectCheck.h"
#include "library/ModuleLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace z7::test {

inline const ModuleLibrary& shippedLibrary() {
    static const ModuleLibrary library = [] {
        ModuleLibrary lib;
        std::vector<std::string> messages;
        lib.load(Z7_SOURCE_DIR "/system/", messages);
        return lib;
    }();
    return library;
}

// Definitions of the shipped library the tests use.
constexpr int AnalogInput = 1;    // Chan, Card, Cage, Zero (FCSC), Full (FCSC), Filt (ICSC), LoSP, HiSP (FISE); Val, mA, LoAlm, HiAlm, Fault
constexpr int DigitalInput = 2;   // Chan, Card, Cage, Deb (ICSC), Inv (DISS); In, OnTrg, OffTrg
constexpr int DigitalOutput = 4;  // Chan, Card, Cage, Cmd (DISS), MinOn (IISS); Out, OnTmr (timer)
constexpr int Scaler = 5;         // In (FISS), InLo, InHi, OutLo, OutHi (FCSC); Out
constexpr int TrendLog = 18;

struct CheckFixture {
    Project project;
    std::string basicDirectory;

    CheckFixture() {
        project.resetToNew();
        project.clearInstances();
    }

    // An instance with these inputs and constants; its outputs are named after it and their suffixes.
    Jobrecord& add(const std::string& name, int definition, const std::vector<std::string>& inputs) {
        const Modul& modul = shippedLibrary().definition(definition);
        Jobrecord record;
        record.name = name;
        record.definitionNumber = definition;
        record.category = modul.category;
        for (std::size_t i = 0; i < inputs.size(); ++i) record.bindings[i + 1] = inputs[i];
        for (int e = modul.inputsAndConstants() + 1; e <= modul.entryTotal(); ++e) record.binding(e) = name + "." + modul.entry(e).suffix;
        project.appendInstance(record);
        return project.instance(project.instanceCount());
    }

    std::vector<Finding> run() {
        ProjectCheck check;
        return check.run(project, shippedLibrary(), basicDirectory);
    }
    // The messages of one rule.
    std::vector<std::string> messages(const std::string& rule) {
        std::vector<std::string> found;
        for (const Finding& finding : run())
            if (finding.rule == rule) found.push_back(finding.message);
        return found;
    }
    std::vector<Finding> of(const std::string& rule) {
        std::vector<Finding> found = run();
        found.erase(std::remove_if(found.begin(), found.end(), [&](const Finding& f) { return f.rule != rule; }), found.end());
        return found;
    }
};

using Messages = std::vector<std::string>;

}  // namespace z7::test
