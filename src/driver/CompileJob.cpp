#include "driver/CompileJob.h"

namespace z7 {

namespace {

// The copy never reaches the window: its marks are shown once they are put back.
Project detached(const Project& project) {
    Project copy = project;
    copy.onMarksChanged = nullptr;
    return copy;
}

}  // namespace

CompileJob::CompileJob(const Project& project, const ModuleLibrary& library, CompileSettings settings, CompileHooks hooks)
    : project_(detached(project)), library_(library), context_(project_, library_, std::move(settings), std::move(hooks)) {}

void CompileJob::applyTo(Project& project) const {
    // A copy assignment keeps every record where it is (the sizes are the same), so references
    // that editors hold into the project stay valid; only the window's marks callback is kept.
    std::function<void()> shown = std::move(project.onMarksChanged);
    project = project_;
    project.onMarksChanged = std::move(shown);
    project.showMarks();
}

}  // namespace z7
