#pragma once
// What one edit changed in the stored parts of a project, kept both ways so that the edit can be
// taken back and done again. Only what the project file stores is compared; the file name, the
// save stamps, the marks and the compile's figures are not edits.
#include "app/Project.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace z7 {

// Elements [at, at + before.size()) were replaced by after.
template <class T>
struct Splice {
    std::size_t at = 0;
    std::vector<T> before;
    std::vector<T> after;
};
template <class T>
using Splices = std::vector<Splice<T>>;

template <class T>
using Swap = std::optional<std::pair<T, T>>;  // before, after

// The stored parts of a project, as bits.
enum ProjectPart : unsigned {
    PartInstances = 1U << 0,
    PartCardCage = 1U << 1,
    PartBasicModules = 1U << 2,
    PartDisplays = 1U << 3,
    PartTelemetry = 1U << 4,
    PartLadder = 1U << 5,
    PartTables = 1U << 6,
    PartSpeech = 1U << 7,  // phrases and reports
    PartNotes = 1U << 8,
};

struct ProjectChange {
    Splices<Jobrecord> instances;
    Swap<CardCage> cardCage;
    Splices<std::string> basicModules;
    Splices<std::string> displays;
    Splices<TelemetryRow> txRows;
    Splices<TelemetryRow> rxRows;
    Splices<LadderRung> ladderRows;
    Swap<int> ladderGridRows;
    Splices<std::string> tables;
    Splices<std::string> speechMessages;
    Splices<std::string> speechReports;
    Swap<std::string> projectNotes;

    bool empty() const;
    // The ProjectPart bits of what changed.
    unsigned parts() const;
    // Roughly what the change holds in memory, for the history's budget.
    std::size_t bytes() const;
    // Later folded into this one: the result goes from this one's before to later's after.
    // Only for changes that touch the same single element of the same part (typing into one field).
    bool sameTarget(const ProjectChange& later) const;
    void absorb(const ProjectChange& later);
};

// The change that turns from into to.
ProjectChange changeBetween(const Project& from, const Project& to);
// Puts the after (forward) or the before (backward) contents of change in place.
void applyForward(Project& project, const ProjectChange& change);
void applyBackward(Project& project, const ProjectChange& change);
// Copies the stored parts of from into to (the file name, stamps and marks stay).
void copyStoredParts(const Project& from, Project& to);

}  // namespace z7
