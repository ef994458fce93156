#pragma once
// The session's one history of edits. Every edit of the project ends in a step: the change of the
// stored parts since the step before, with a text that names it ("Bind LVL.In to WETWELL.Val",
// "Delete rung 12"). Undo and redo put the contents before or after a step back in place exactly;
// the clean point follows the saved state.
#include "app/Project.h"
#include "app/ProjectChange.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace z7 {

// A file beside the project that a step changed (a BASIC source a rename rewrote): undo writes
// its lines before the step back, redo its lines after.
struct FileSide {
    std::string path;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

struct EditStep {
    std::string text;
    ProjectChange change;
    std::vector<FileSide> files;
};

class EditHistory {
public:
    // The contents of project now are the start of the history.
    explicit EditHistory(Project& project);

    // Records what changed since the last step as one step named text (or, when text is empty, by
    // describe). A step that goes on typing into the one field of the step before, under the same
    // text, joins it (unless the project was saved in between). False when nothing changed.
    bool record(const std::string& text = {}, std::vector<FileSide> files = {});
    // The project changed by what is not an edit (a compile's RAM assignments): no step, and undo
    // does not take it back.
    void absorb();
    // Another project is in place: no steps, and its contents are the start (the clean point, unless
    // they were not read from the project file, as a restored recovery copy).
    void reset(bool clean = true);

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < steps_.size(); }
    std::string undoText() const { return canUndo() ? steps_[index_ - 1].text : std::string(); }
    std::string redoText() const { return canRedo() ? steps_[index_].text : std::string(); }
    // Take back or do again one step; false when there is none.
    bool undo();
    bool redo();
    // Undoes or redoes until index steps are done (0: the start).
    void moveTo(std::size_t index);

    std::size_t index() const { return index_; }  // steps done
    // The ProjectPart bits that the last undo, redo or move put back.
    unsigned lastMovedParts() const { return movedParts_; }
    // The files the last undo, redo or move must write, in order: path and lines.
    const std::vector<std::pair<std::string, std::vector<std::string>>>& lastMovedFiles() const { return movedFiles_; }
    std::size_t size() const { return steps_.size(); }
    const std::string& stepText(std::size_t i) const { return steps_.at(i).text; }

    // The project was saved: this is the clean point.
    void markClean() { clean_ = index_; }
    bool atClean() const { return clean_ && *clean_ == index_; }
    std::optional<std::size_t> cleanIndex() const { return clean_; }

    // What the steps hold in memory, roughly.
    std::size_t bytes() const;

    // Names a step that came without a text.
    std::function<std::string(const ProjectChange&)> describe;

private:
    bool step(bool forward);

    Project& project_;
    Project baseline_;  // the stored parts as of the last step
    std::vector<EditStep> steps_;
    std::size_t index_ = 0;
    std::optional<std::size_t> clean_ = 0;
    unsigned movedParts_ = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> movedFiles_;
};

}  // namespace z7
