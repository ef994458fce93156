#pragma once
// The compile and the documentation run on threads of their own: a test waits for the window to
// take their results, with the event loop running, before it looks.
#include "shell/TZ7set1.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "doc/ui/DocumentationPanel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace z7::test {

// Generous: a job of the sanitized build on a busy machine; a hang still ends the test.
constexpr int JobTimeoutMs = 120000;

// Returns once no compile runs (and whatever waited for it has run).
inline void waitForCompile(TZ7set1& window) {
    CompilerStatusPanel* panel = window.compilerStatus();
    if (!panel->running()) return;
    QSignalSpy ended(panel, &CompilerStatusPanel::finished);
    EXPECT_TRUE(ended.wait(JobTimeoutMs)) << "the compile did not end";
}

inline void waitForDocumentation(DocumentationPanel& panel) {
    if (!panel.running()) return;
    QSignalSpy ended(&panel, &DocumentationPanel::finished);
    EXPECT_TRUE(ended.wait(JobTimeoutMs)) << "the documentation did not end";
}

}  // namespace z7::test
