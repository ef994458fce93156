/*
 * Keeps a baseline copy of the project's stored parts and turns the difference between it and the
 * live project into steps. undo, redo and moveTo apply a step's change to both the project and the
 * baseline, so the next record sees only edits made after that point. index_ counts the steps
 * done; the steps past it are the redo tail.
 */
#include "session/EditHistory.h"

namespace z7 {

EditHistory::EditHistory(Project& project) : project_(project) { copyStoredParts(project_, baseline_); }

bool EditHistory::record(const std::string& text, std::vector<FileSide> files) {
    ProjectChange change = changeBetween(baseline_, project_);
    if (change.empty() && files.empty()) return false;
    // The baseline moves forward before the join test, so a joined step and a new step leave the
    // same baseline.
    applyForward(baseline_, change);
    std::string name = !text.empty() ? text : describe ? describe(change) : std::string("Edit");

    steps_.resize(index_);  // a new edit drops what was undone
    // A clean point inside the dropped tail can never be reached again.
    if (clean_ && *clean_ > index_) clean_.reset();
    // Being at the clean point blocks joining, so typing on after a save starts a new step. Steps
    // that carry files never join.
    const bool joins = files.empty() && !steps_.empty() && steps_.back().files.empty() &&
                       steps_.back().text == name && !atClean() && steps_.back().change.sameTarget(change);
    if (joins) {
        steps_.back().change.absorb(change);
        return true;
    }
    steps_.push_back({std::move(name), std::move(change), std::move(files)});
    ++index_;
    return true;
}

void EditHistory::absorb() { copyStoredParts(project_, baseline_); }

void EditHistory::reset(bool clean) {
    steps_.clear();
    index_ = 0;
    clean_ = clean ? std::optional<std::size_t>(0) : std::nullopt;
    copyStoredParts(project_, baseline_);
}

bool EditHistory::undo() {
    movedParts_ = 0;
    movedFiles_.clear();
    return step(false);
}

bool EditHistory::redo() {
    movedParts_ = 0;
    movedFiles_.clear();
    return step(true);
}

void EditHistory::moveTo(std::size_t index) {
    movedParts_ = 0;
    movedFiles_.clear();
    // Each loop stops at index or when no step is left. movedParts_ and movedFiles_ gather over
    // every step crossed.
    while (index_ > index && step(false)) {
    }
    while (index_ < index && step(true)) {
    }
}

bool EditHistory::step(bool forward) {
    if (forward ? !canRedo() : !canUndo()) return false;
    const EditStep& moved = steps_[forward ? index_ : index_ - 1];
    const ProjectChange& change = moved.change;
    // Files are added in step order, so when a move crosses two steps of the same path, that
    // path's later lines come last.
    for (const FileSide& file : moved.files) movedFiles_.emplace_back(file.path, forward ? file.after : file.before);
    if (forward) {
        applyForward(project_, change);
        applyForward(baseline_, change);
        ++index_;
    } else {
        applyBackward(project_, change);
        applyBackward(baseline_, change);
        --index_;
    }
    movedParts_ |= change.parts();
    return true;
}

std::size_t EditHistory::bytes() const {
    std::size_t n = 0;
    for (const EditStep& step : steps_) n += sizeof(EditStep) + step.text.capacity() + step.change.bytes();
    return n;
}

}  // namespace z7
