#pragma once
// What the window asks before it touches a running controller. z7c asks nothing: scripts run
// unattended.
#include <string>
#include <vector>

namespace z7 {

enum class OnlineOperation { SendProgram, SendOs, SendProgramToRemote, StopProgram };

// The question for operation on the controller behind COM<port> (device), for the project named
// project (empty when none is open).
std::string onlineQuestion(OnlineOperation operation, const std::string& project, int port, const std::string& device);
// The caption of the question's Yes button.
std::string onlineActionCaption(OnlineOperation operation);
// Asked before Release All lets the program take the forced variables back.
std::string releaseAllQuestion(const std::vector<std::string>& forced, int port, const std::string& device);
// Asked when Send Pgm is clicked while a download runs.
inline constexpr const char* CancelRunningDownloadQuestion =
    "A download to the controller is running. Cancel it? No lets it go on.";

}  // namespace z7
