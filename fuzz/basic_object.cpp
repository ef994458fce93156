// Arbitrary bytes as the object file of a project's BASIC module: the compile links it or ends in
// messages, and never writes an image with errors counted.
#include "FuzzFiles.h"

#include "driver/CompileDriver.h"
#include "library/ModuleLibrary.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    z7::fuzz::writeScratch("F.Obj", data, size);
    static const z7::ModuleLibrary library;
    z7::Project project;
    project.resetToNew();
    project.clearInstances();  // the System instance needs a library
    project.basicModules = {"F|F.BAS|I1|$0|$0"};
    z7::CompileSettings settings;
    settings.systemDirectory = z7::fuzz::scratchDirectory();
    settings.basicDirectory = z7::fuzz::scratchDirectory();
    z7::CompileContext context(project, library, settings);
    const z7::CompileResult result = z7::compileProject(context, z7::fuzz::scratchDirectory() + "out.Obj");
    if (result.success != (context.errorCount == 0)) std::abort();
    if (result.success && context.image.lines().empty()) std::abort();
    return 0;
}
