#pragma once
// The rules of the project check, one table per group. A rule says what it reads, so that a
// re-check after an edit runs only the rules whose parts changed; rules over module instances run
// one instance at a time, so that an edit of one instance re-checks that instance alone.
#include "app/Project.h"
#include "basic/BasicCompileCommand.h"
#include "check/Finding.h"
#include "check/NameIndex.h"
#include "library/ModuleLibrary.h"

#include <map>
#include <string>
#include <vector>

namespace z7 {

// The parts of the project a rule reads.
enum CheckReads : unsigned {
    ReadsModules = 1u << 0,
    ReadsCards = 1u << 1,
    ReadsLadder = 1u << 2,
    ReadsDisplays = 1u << 3,
    ReadsTelemetry = 1u << 4,
    ReadsTables = 1u << 5,
    ReadsSpeech = 1u << 6,
    ReadsBasicModules = 1u << 7,
    ReadsMemoryUse = 1u << 8,
    ReadsDefinitions = 1u << 9,  // what the names index defines
    ReadsUses = 1u << 10,        // how often each name is read
    ReadsFiles = 1u << 11,       // files beside the project: run every time
};

// The BASIC sources read by earlier checks with what they compiled to, so that an unchanged file
// is not compiled again.
struct BasicSourceCache {
    struct Entry {
        std::string bytes;
        bool compiled = false;
        BasicCompileResult result;
    };
    std::map<std::string, Entry> sources;
};

struct CheckInput {
    const Project& project;
    const ModuleLibrary& library;
    const NameIndex& names;
    const std::string& basicDirectory;
    BasicSourceCache& basicSources;
};

struct CheckRule;

class FindingSink {
public:
    FindingSink(const CheckRule& rule, std::vector<Finding>& findings) : rule_(rule), findings_(findings) {}
    void add(CheckPlace place, std::string message);

private:
    const CheckRule& rule_;
    std::vector<Finding>& findings_;
};

struct CheckRule {
    const char* id;
    Severity severity;
    const char* text;  // what the rule looks for, in a sentence
    unsigned reads;
    // A rule over the whole project, or over one module instance at a time (or both).
    void (*project)(const CheckInput&, FindingSink&) = nullptr;
    void (*instance)(const CheckInput&, const Jobrecord&, FindingSink&) = nullptr;
};

const std::vector<CheckRule>& typeRules();
const std::vector<CheckRule>& nameRules();
const std::vector<CheckRule>& ioRules();
const std::vector<CheckRule>& sectionRules();
const std::vector<CheckRule>& basicRules();
const std::vector<CheckRule>& capacityRules();
// Every group in the order the Problems list shows them.
std::vector<CheckRule> allCheckRules();

// Helpers the groups share.
// The prompt of entry e, in quotes: the input row as the Module Workspace shows it.
std::string entryLabel(const Modul& definition, int e);
// "module PUMP1", "ladder rung 3", "table LVLCURVE", ...: who defines a name.
std::string definerText(const NameDefinition& definition);
// Whether a name of this kind may stand where the database letter (F, I, D, S) asks for a value.
bool kindFits(NameKind kind, char databaseLetter);

}  // namespace z7
