/*
 * Builds the confirmation texts asked before online actions, and the caption of the button that
 * starts each one.
 */
#include "link/OnlineQuestions.h"

namespace z7 {

std::string onlineQuestion(OnlineOperation operation, const std::string& project, int port, const std::string& device) {
    // An empty project name drops the " of ..." part; port 3 with device "USB" gives "COM3 (USB)".
    const std::string of = project.empty() ? std::string() : " of " + project;
    const std::string where = "COM" + std::to_string(port) + " (" + device + ")";
    switch (operation) {
    case OnlineOperation::SendProgram:
        return "Send the program" + of + " to the controller on " + where + "? It stops the running program.";
    case OnlineOperation::SendOs:
        return "Send the operating system to the controller" + of + " on " + where +
               "? It stops the running program and erases it.";
    case OnlineOperation::SendProgramToRemote:
        return "Send the program" + of + " through the controller on " + where +
               " to the remote controller? It stops the remote's running program.";
    case OnlineOperation::StopProgram:
        return "Stop the running program" + of + " on the controller on " + where + "?";
    }
    // An operation value that none of the cases match yields an empty question.
    return {};
}

std::string releaseAllQuestion(const std::vector<std::string>& forced, int port, const std::string& device) {
    std::string names;
    // Names are joined with ", ", so {"A", "B"} gives "A, B".
    for (const std::string& name : forced) names += (names.empty() ? "" : ", ") + name;
    // Only a list of exactly one uses the singular wording; any other count, zero included, uses
    // the counted form such as "the 2 forced variables (A, B)".
    const std::string what = forced.size() == 1 ? "the forced variable " + names
                                                : "the " + std::to_string(forced.size()) + " forced variables (" + names + ")";
    return "Release " + what + " on the controller on COM" + std::to_string(port) + " (" + device +
           ")? The program takes " + (forced.size() == 1 ? "it" : "them") + " over again.";
}

std::string onlineActionCaption(OnlineOperation operation) {
    switch (operation) {
    case OnlineOperation::SendProgram: return "Send Pgm";
    case OnlineOperation::SendOs: return "Send OS";
    case OnlineOperation::SendProgramToRemote: return "Start";
    case OnlineOperation::StopProgram: return "Stop Pgm";
    }
    // Values outside the four listed operations fall through to an empty caption.
    return {};
}

}  // namespace z7
