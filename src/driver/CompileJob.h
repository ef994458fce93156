#pragma once
// A compile of copies of the project and the module library, so that it can run on a thread of its
// own while the originals stay with the window. What the compile stores in the project (RAM
// blocks, memory use, marks) is put back by applyTo.
#include "driver/CompileDriver.h"

namespace z7 {

class CompileJob {
public:
    // The hooks are called on the thread that runs the job.
    CompileJob(const Project& project, const ModuleLibrary& library, CompileSettings settings, CompileHooks hooks = {});
    CompileJob(const CompileJob&) = delete;
    CompileJob& operator=(const CompileJob&) = delete;

    CompileResult run() { return result_ = compileProject(context_); }
    const CompileResult& result() const { return result_; }

    // Puts what the compile stored in its copy into the project it was copied from, and shows the
    // marks. That project must not have changed meanwhile: the window holds every command that
    // changes it while a job runs.
    void applyTo(Project& project) const;

    // The symbol tables and the image; its project is the copy.
    const CompileContext& context() const { return context_; }

private:
    Project project_;
    ModuleLibrary library_;
    CompileContext context_;
    CompileResult result_;
};

}  // namespace z7
