/*
 * Checks the confirmation text shown before each online operation: onlineQuestion builds one
 * sentence from the operation, project, COM number and device path, and releaseAllQuestion builds
 * one from the list of forced variables.
 */
#include "link/OnlineQuestions.h"

#include <gtest/gtest.h>

namespace z7 {
namespace {

TEST(OnlineQuestions, NameTheOperationTheProjectThePortAndItsDevice) {
    struct Case {
        OnlineOperation operation;
        const char* project;
        int port;
        const char* device;
        const char* question;
    };
    // Each row is checked whole: COMn uses the port number as given, the device path follows it in
    // parentheses, and only the operations that send something add a warning after the question
    // mark.
    const Case cases[] = {
        {OnlineOperation::SendProgram, "PUMPSTN", 1, "/dev/ttyS0",
         "Send the program of PUMPSTN to the controller on COM1 (/dev/ttyS0)? It stops the running program."},
        {OnlineOperation::SendOs, "PUMPSTN", 3, "/dev/ttyUSB0",
         "Send the operating system to the controller of PUMPSTN on COM3 (/dev/ttyUSB0)? It stops the running "
         "program and erases it."},
        {OnlineOperation::SendProgramToRemote, "LIFT", 2, "/dev/ttyS1",
         "Send the program of LIFT through the controller on COM2 (/dev/ttyS1) to the remote controller? It stops "
         "the remote's running program."},
        {OnlineOperation::StopProgram, "PUMPSTN", 8, "/dev/pts/4",
         "Stop the running program of PUMPSTN on the controller on COM8 (/dev/pts/4)?"},
        // Without a project the question leaves it out rather than naming an empty one.
        {OnlineOperation::SendOs, "", 1, "/dev/ttyS0",
         "Send the operating system to the controller on COM1 (/dev/ttyS0)? It stops the running program and "
         "erases it."},
        {OnlineOperation::StopProgram, "", 1, "/dev/ttyS0", "Stop the running program on the controller on COM1 (/dev/ttyS0)?"},
    };
    for (const Case& c : cases) EXPECT_EQ(onlineQuestion(c.operation, c.project, c.port, c.device), c.question);
}

TEST(OnlineQuestions, ReleaseAllNamesWhatItReleases) {
    // With one variable the sentence uses the singular, names the variable and gives no count.
    EXPECT_EQ(releaseAllQuestion({"Pump.Run"}, 1, "/dev/ttyS0"),
              "Release the forced variable Pump.Run on the controller on COM1 (/dev/ttyS0)? The program takes it over "
              "again.");
    // With two or more it gives the count, lists the names in order inside parentheses separated
    // by commas, and switches to them.
    EXPECT_EQ(releaseAllQuestion({"Pump.Run", "Tank.Level"}, 2, "/dev/ttyS1"),
              "Release the 2 forced variables (Pump.Run, Tank.Level) on the controller on COM2 (/dev/ttyS1)? The "
              "program takes them over again.");
}

}  // namespace
}  // namespace z7
