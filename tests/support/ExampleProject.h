#pragma once
// The shipped examples as the compile tests use them: the shipped module library, a project of
// examples/projects, and the BASIC sources of examples/basic compiled into a folder of the test's
// own, so that the example sources and object files live once, in examples/.
#include "app/Files.h"
#include "app/ProjectFile.h"
#include "basic/BasicCompileCommand.h"
#include "driver/CompileDriver.h"
#include "library/ModuleLibrary.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace z7::test {

inline const std::string ExamplesDir = Z7_SOURCE_DIR "/examples/";

struct ExampleCompile {
    ModuleLibrary library;
    Project project;
    TempDir basic;   // the object files of examples/basic
    TempDir system;  // where the image goes
    std::unique_ptr<CompileContext> context;
    CompileResult result;

    // Loads the shipped library and compiles every BASIC source of examples/basic; call with
    // ASSERT_NO_FATAL_FAILURE.
    void prepare() {
        std::vector<std::string> messages;
        ASSERT_TRUE(library.load(Z7_SOURCE_DIR "/system/", messages));
        for (const auto& entry : std::filesystem::directory_iterator(ExamplesDir + "basic")) {
            if (entry.path().extension() != ".BAS") continue;
            std::string bytes, error;
            ASSERT_TRUE(readFileBytes(entry.path().string(), bytes, error)) << error;
            const BasicCompileResult compiled = compileBasicBytes(bytes);
            ASSERT_TRUE(compiled.errors.empty()) << entry.path();
            ASSERT_TRUE(writeLinesAtomic(basic.dir() + basicObjectFileName(entry.path().filename().string()),
                                         compiled.objectLines, error))
                << error;
        }
    }
    // Reads the project file (a path under examples/projects, or any path).
    void read(const std::string& path) {
        project = Project {};
        project.resetToNew();
        const ProjectFileResult read = readProjectFile(path, project, library);
        ASSERT_TRUE(read.ok()) << path << ": " << read.message;
    }
    // Compiles the project as it stands, with the image timestamp fixed.
    const CompileResult& compile() {
        const ScopedEnv date("SOURCE_DATE_EPOCH", "1700000000");
        CompileSettings settings;
        settings.systemDirectory = system.dir();
        settings.basicDirectory = basic.dir();
        context = std::make_unique<CompileContext>(project, library, settings);
        result = compileProject(*context);
        return result;
    }
    std::string firstError() const { return context->errors.messages().empty() ? std::string {} : context->errors.messages().front(); }
};

}  // namespace z7::test
