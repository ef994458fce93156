#pragma once
// The z7c commands. Each adds its sub-command, options and help to the program's parser; once the
// command line has parsed, the action it left behind does the work and returns the exit status.
#include <CLI/CLI.hpp>

#include <functional>

namespace z7c {

// Exit statuses, as z7c --help documents them.
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int UsageError = 2;

using Action = std::function<int()>;

void addProject(CLI::App& app, Action& action);
void addBasic(CLI::App& app, Action& action);
void addCompile(CLI::App& app, Action& action);
void addDoc(CLI::App& app, Action& action);
void addLinkCommands(CLI::App& app, Action& action);  // send, send-os, stop, rtc, watch
void addCheck(CLI::App& app, Action& action);
void addDiff(CLI::App& app, Action& action);
void addSim(CLI::App& app, Action& action);  // a request to z7sim's control socket
void addRename(CLI::App& app, Action& action);

}  // namespace z7c
