#include "driver/CompileJob.h"

namespace z7 {

CompileJob::CompileJob(const Project& project, const ModuleLibrary& library, CompileSettings settings, CompileHooks hooks)
    : project_(project), library_(library), context_(project_, library_, std::move(settings), std::move(hooks)) {}

void CompileJob::applyTo(Project& project) const {
    // A copy assignment keeps every record where it is (the sizes are the same), so references
    // that editors hold into the project stay valid; the window's callbacks stay with it. The copy
    // never called them: its marks are shown once they are put back.
    project = project_;
    project.showMarks();
}

}  // namespace z7
