/*
 * Records the difference between two project states part by part, so that the change can be undone
 * and redone. changeBetween compares each stored part: list and array parts become splices, and
 * single values become before-and-after swaps. applyBackward writes the earlier state back and
 * applyForward writes the later one. sameTarget and absorb merge a later change into an earlier
 * one when both replace the same single element, and bytes estimates the memory a change holds.
 * ProjectChangeAccess reaches the instance list, which Project keeps private.
 */
#include "app/ProjectChange.h"

#include <algorithm>
#include <iterator>

namespace z7 {

struct ProjectChangeAccess {
    static std::vector<Jobrecord>& instances(Project& p) { return p.instances_; }
};

namespace {

// Runs of changed elements when the lengths agree (the usual edit: fields of records in place),
// otherwise the one stretch between the common head and the common tail (an insert or a delete).
template <class Seq, class T = typename Seq::value_type>
Splices<T> splicesBetween(const Seq& from, const Seq& to) {
    Splices<T> out;
    const std::size_t n = from.size();
    const std::size_t m = to.size();
    // Equal lengths, which std::array parts always have, give one splice per run of differing
    // elements. For example, [a,b,c,d] to [a,X,Y,d] gives one splice at 1 with before [b,c] and
    // after [X,Y]. Equal sequences give no splice at all.
    if (n == m) {
        for (std::size_t i = 0; i < n;) {
            if (from[i] == to[i]) {
                ++i;
                continue;
            }
            Splice<T> run;
            run.at = i;
            for (; i < n && !(from[i] == to[i]); ++i) {
                run.before.push_back(from[i]);
                run.after.push_back(to[i]);
            }
            out.push_back(std::move(run));
        }
        return out;
    }
    std::size_t head = 0;
    while (head < n && head < m && from[head] == to[head]) ++head;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && from[n - 1 - tail] == to[m - 1 - tail]) ++tail;
    Splice<T> s;
    s.at = head;
    s.before.assign(std::next(from.begin(), static_cast<std::ptrdiff_t>(head)),
                    std::next(from.begin(), static_cast<std::ptrdiff_t>(n - tail)));
    s.after.assign(std::next(to.begin(), static_cast<std::ptrdiff_t>(head)),
                   std::next(to.begin(), static_cast<std::ptrdiff_t>(m - tail)));
    out.push_back(std::move(s));
    return out;
}

template <class T>
void spliceVector(std::vector<T>& v, const Splice<T>& s, bool forward) {
    const auto& out = forward ? s.before : s.after;
    const auto& in = forward ? s.after : s.before;
    const auto at = std::next(v.begin(), static_cast<std::ptrdiff_t>(s.at));
    // A same-size splice overwrites in place and leaves later indices valid, which is why several
    // such splices can be applied in any order.
    if (out.size() == in.size()) {
        std::copy(in.begin(), in.end(), at);
        return;
    }
    // A size change erases the old stretch and inserts the new one at the returned position.
    // splicesBetween makes at most one such splice per part.
    const auto rest = v.erase(at, std::next(at, static_cast<std::ptrdiff_t>(out.size())));
    v.insert(rest, in.begin(), in.end());
}

template <class T, std::size_t N>
void spliceArray(std::array<T, N>& a, const Splice<T>& s, bool forward) {
    const auto& in = forward ? s.after : s.before;
    // Array splices always keep the length, so copying in place is enough.
    std::copy(in.begin(), in.end(), std::next(a.begin(), static_cast<std::ptrdiff_t>(s.at)));
}

template <class Container, class T>
void applyAll(Container& c, const Splices<T>& splices, bool forward) {
    // Splices of one part either keep the length (any order) or are a single one.
    for (const Splice<T>& s : splices) {
        // Parts that offer insert are vectors; the fixed arrays of ladder rungs and speech
        // messages take the copy-only path.
        if constexpr (requires { c.insert(c.end(), T {}); })
            spliceVector(c, s, forward);
        else
            spliceArray(c, s, forward);
    }
}

template <class T>
void applySwap(T& field, const Swap<T>& swap, bool forward) {
    // A swap holds the pair (earlier, later), and an empty swap leaves the field alone.
    if (swap) field = forward ? swap->second : swap->first;
}

template <class T>
Swap<T> swapBetween(const T& from, const T& to) {
    if (from == to) return std::nullopt;
    return std::make_pair(from, to);
}

// Each call touches a separate field, so the order of these calls does not change the result.
void apply(Project& p, const ProjectChange& c, bool forward) {
    applyAll(ProjectChangeAccess::instances(p), c.instances, forward);
    applySwap(p.cardCage, c.cardCage, forward);
    applyAll(p.basicModules, c.basicModules, forward);
    applyAll(p.displays, c.displays, forward);
    applyAll(p.txRows, c.txRows, forward);
    applyAll(p.rxRows, c.rxRows, forward);
    applyAll(p.ladderRows, c.ladderRows, forward);
    applySwap(p.ladderGridRows, c.ladderGridRows, forward);
    applyAll(p.tables, c.tables, forward);
    applyAll(p.speechMessages, c.speechMessages, forward);
    applyAll(p.speechReports, c.speechReports, forward);
    applySwap(p.projectNotes, c.projectNotes, forward);
}

// Strings of 15 characters or fewer are counted without any heap storage; longer ones add their
// capacity.
std::size_t bytesOf(const std::string& s) { return sizeof(std::string) + (s.size() > 15 ? s.capacity() : 0); }
std::size_t bytesOf(int) { return sizeof(int); }
std::size_t bytesOf(const CardCage&) { return sizeof(CardCage); }
std::size_t bytesOf(const Jobrecord& r) {
    std::size_t n = sizeof(Jobrecord) + bytesOf(r.name) + bytesOf(r.notes);
    // sizeof(Jobrecord) already counts each binding's string object, so only the extra heap part
    // is added here.
    for (const std::string& b : r.bindings) n += bytesOf(b) - sizeof(std::string);
    return n;
}
std::size_t bytesOf(const TelemetryRow& row) {
    std::size_t n = 0;
    for (const std::string& s : row) n += bytesOf(s);
    return n;
}
std::size_t bytesOf(const LadderRung& r) {
    std::size_t n = sizeof(LadderRung);
    for (const std::string& s : r.texts) n += bytesOf(s) - sizeof(std::string);
    // The same holds for the eight texts and the two delays, whose string objects already lie
    // inside sizeof(LadderRung).
    return n + bytesOf(r.onDelay) + bytesOf(r.offDelay) - 2 * sizeof(std::string);
}

template <class T>
std::size_t bytesOf(const Splices<T>& splices) {
    std::size_t n = 0;
    for (const Splice<T>& s : splices) {
        n += sizeof(Splice<T>);
        for (const T& e : s.before) n += bytesOf(e);
        for (const T& e : s.after) n += bytesOf(e);
    }
    return n;
}
template <class T>
std::size_t bytesOf(const Swap<T>& swap) {
    return swap ? bytesOf(swap->first) + bytesOf(swap->second) : 0;
}

// "part:element" when the change touches exactly one element of one part, else empty.
template <class T>
void noteTarget(const Splices<T>& splices, const char* part, std::string& target, int& parts) {
    if (splices.empty()) return;
    ++parts;
    // Only a one-for-one replacement names an element, as in "ladderRows:4" with the zero-based
    // index. An insert, a delete or a run of several elements leaves target empty, although the
    // part still counts.
    if (splices.size() == 1 && splices[0].before.size() == 1 && splices[0].after.size() == 1)
        target = std::string(part) + ":" + std::to_string(splices[0].at);
}
template <class T>
void noteTarget(const Swap<T>& swap, const char* part, std::string& target, int& parts) {
    if (!swap) return;
    ++parts;
    target = part;
}

std::string targetOf(const ProjectChange& c) {
    std::string target;
    int parts = 0;
    noteTarget(c.instances, "instances", target, parts);
    noteTarget(c.cardCage, "cardCage", target, parts);
    noteTarget(c.basicModules, "basicModules", target, parts);
    noteTarget(c.displays, "displays", target, parts);
    noteTarget(c.txRows, "txRows", target, parts);
    noteTarget(c.rxRows, "rxRows", target, parts);
    noteTarget(c.ladderRows, "ladderRows", target, parts);
    noteTarget(c.ladderGridRows, "ladderGridRows", target, parts);
    noteTarget(c.tables, "tables", target, parts);
    noteTarget(c.speechMessages, "speechMessages", target, parts);
    noteTarget(c.speechReports, "speechReports", target, parts);
    noteTarget(c.projectNotes, "projectNotes", target, parts);
    // Exactly one touched part is needed. When two parts are touched, the result is empty even if
    // one of them set target.
    return parts == 1 ? target : std::string();
}

template <class T>
void absorbSplices(Splices<T>& mine, const Splices<T>& later) {
    // Keeps the earlier before and takes the later after, so two edits of the same element become
    // one change from the first state to the last. This relies on sameTarget having held, which
    // gives both changes one splice of one element at the same index.
    mine[0].after = later[0].after;
}
template <class T>
void absorbSwap(Swap<T>& mine, const Swap<T>& later) {
    // The earlier value stays, and the latest value replaces the later side.
    if (mine && later) mine->second = later->second;
}

}  // namespace

bool ProjectChange::empty() const {
    return instances.empty() && !cardCage && basicModules.empty() && displays.empty() && txRows.empty() &&
           rxRows.empty() && ladderRows.empty() && !ladderGridRows && tables.empty() && speechMessages.empty() &&
           speechReports.empty() && !projectNotes;
}

unsigned ProjectChange::parts() const {
    unsigned p = 0;
    // Each bit marks a touched part. Tx and rx rows share PartTelemetry, rungs and grid rows share
    // PartLadder, and messages and reports share PartSpeech.
    if (!instances.empty()) p |= PartInstances;
    if (cardCage) p |= PartCardCage;
    if (!basicModules.empty()) p |= PartBasicModules;
    if (!displays.empty()) p |= PartDisplays;
    if (!txRows.empty() || !rxRows.empty()) p |= PartTelemetry;
    if (!ladderRows.empty() || ladderGridRows) p |= PartLadder;
    if (!tables.empty()) p |= PartTables;
    if (!speechMessages.empty() || !speechReports.empty()) p |= PartSpeech;
    if (projectNotes) p |= PartNotes;
    return p;
}

std::size_t ProjectChange::bytes() const {
    return sizeof(ProjectChange) + bytesOf(instances) + bytesOf(cardCage) + bytesOf(basicModules) +
           bytesOf(displays) + bytesOf(txRows) + bytesOf(rxRows) + bytesOf(ladderRows) + bytesOf(ladderGridRows) +
           bytesOf(tables) + bytesOf(speechMessages) + bytesOf(speechReports) + bytesOf(projectNotes);
}

bool ProjectChange::sameTarget(const ProjectChange& later) const {
    const std::string mine = targetOf(*this);
    // An empty target never matches, so a change that touches several elements or parts is never
    // merged.
    return !mine.empty() && mine == targetOf(later);
}

void ProjectChange::absorb(const ProjectChange& later) {
    // Same single target: exactly one part holds one splice of one element, or one swap.
    if (!instances.empty()) absorbSplices(instances, later.instances);
    absorbSwap(cardCage, later.cardCage);
    if (!basicModules.empty()) absorbSplices(basicModules, later.basicModules);
    if (!displays.empty()) absorbSplices(displays, later.displays);
    if (!txRows.empty()) absorbSplices(txRows, later.txRows);
    if (!rxRows.empty()) absorbSplices(rxRows, later.rxRows);
    if (!ladderRows.empty()) absorbSplices(ladderRows, later.ladderRows);
    absorbSwap(ladderGridRows, later.ladderGridRows);
    if (!tables.empty()) absorbSplices(tables, later.tables);
    if (!speechMessages.empty()) absorbSplices(speechMessages, later.speechMessages);
    if (!speechReports.empty()) absorbSplices(speechReports, later.speechReports);
    absorbSwap(projectNotes, later.projectNotes);
}

ProjectChange changeBetween(const Project& from, const Project& to) {
    ProjectChange c;
    c.instances = splicesBetween(from.instances(), to.instances());
    c.cardCage = swapBetween(from.cardCage, to.cardCage);
    c.basicModules = splicesBetween(from.basicModules, to.basicModules);
    c.displays = splicesBetween(from.displays, to.displays);
    c.txRows = splicesBetween(from.txRows, to.txRows);
    c.rxRows = splicesBetween(from.rxRows, to.rxRows);
    c.ladderRows = splicesBetween(from.ladderRows, to.ladderRows);
    c.ladderGridRows = swapBetween(from.ladderGridRows, to.ladderGridRows);
    c.tables = splicesBetween(from.tables, to.tables);
    c.speechMessages = splicesBetween(from.speechMessages, to.speechMessages);
    c.speechReports = splicesBetween(from.speechReports, to.speechReports);
    c.projectNotes = swapBetween(from.projectNotes, to.projectNotes);
    return c;
}

void applyForward(Project& project, const ProjectChange& change) { apply(project, change, true); }
void applyBackward(Project& project, const ProjectChange& change) { apply(project, change, false); }

void copyStoredParts(const Project& from, Project& to) {
    // Copies exactly the parts a ProjectChange covers; the file name, save details, usage counts,
    // marks and callbacks of to stay as they were.
    ProjectChangeAccess::instances(to) = from.instances();
    to.cardCage = from.cardCage;
    to.basicModules = from.basicModules;
    to.displays = from.displays;
    to.txRows = from.txRows;
    to.rxRows = from.rxRows;
    to.ladderRows = from.ladderRows;
    to.ladderGridRows = from.ladderGridRows;
    to.tables = from.tables;
    to.speechMessages = from.speechMessages;
    to.speechReports = from.speechReports;
    to.projectNotes = from.projectNotes;
}

}  // namespace z7
