#pragma once
// The example project compiled as z7set compiles it, with its BASIC modules compiled first into
// a folder of the test's own; the names resolve to the addresses the watch would use.
#include "app/Files.h"
#include "app/ProjectFile.h"
#include "basic/BasicCompileCommand.h"
#include "compiler/CompileContext.h"
#include "driver/CompileDriver.h"
#include "library/ModuleLibrary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace z7::test {

struct ExampleImage {
    TempDir dir;
    ModuleLibrary library;
    Project project;
    std::unique_ptr<CompileContext> context;

    // Fails the test (fatally) when anything on the way fails.
    void build() {
        const std::string source = Z7_SOURCE_DIR;
        std::vector<std::string> messages;
        ASSERT_TRUE(library.load(source + "/system/", messages));
        for (const std::string name : {"PUMPCTL.BAS", "BLOWSEQ.BAS"}) {
            std::filesystem::copy_file(source + "/examples/basic/" + name, dir.file(name));
            std::vector<std::string> lines;
            std::string error;
            ASSERT_TRUE(readTextLines(dir.file(name), lines, error)) << error;
            BasicCompiler compiler;
            ASSERT_TRUE(compileBasicSource(compiler, lines, dir.file(name)).errors.empty()) << name;
        }
        ASSERT_TRUE(readProjectFile(source + "/examples/projects/PUMPSTN.zxn", project, library).ok());
        project.fileName = source + "/examples/projects/PUMPSTN.zxn";
        CompileSettings settings;
        settings.basicDirectory = dir.dir();
        settings.systemDirectory = dir.dir();
        context = std::make_unique<CompileContext>(project, library, settings);
        ASSERT_TRUE(compileProject(*context).success);
    }
    std::vector<std::string> lines() const { return context->image.lines(); }
    TypedAddress address(const std::string& name) const {
        const std::string text = LookupAddress(*context, name);
        EXPECT_FALSE(text.empty()) << name;
        return static_cast<TypedAddress>(std::stoul(text.empty() ? "0" : text, nullptr, 16));
    }
};

}  // namespace z7::test
