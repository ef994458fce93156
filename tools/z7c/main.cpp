// z7c: the engineering tool without its window, for scripts and build servers.
#include "Commands.h"

#include <clocale>
#include <iostream>

namespace {

constexpr const char* Description =
    "z7c: the engineering tool without its window, for scripts and build servers.\n"
    "z7c never asks anything: where the window would ask before sending or stopping a program, z7c goes on\n"
    "(answers No with --no).";

constexpr const char* Footer =
    "Exit status: 0 done, 1 the work failed (compile errors, a failed download, no answer),\n"
    "2 usage error or a file that cannot be read or written.\n"
    "z7c COMMAND --help shows the options of a command.";

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_TIME, "");  // dates in the user's format; numbers stay as the image wants them
    CLI::App app(Description, "z7c");
    app.set_version_flag("--version", "z7c " Z7_VERSION);
    app.footer(Footer);
    app.require_subcommand(1);
    z7c::Action action;
    z7c::addProject(app, action);
    z7c::addBasic(app, action);
    z7c::addCompile(app, action);
    z7c::addDoc(app, action);
    z7c::addLinkCommands(app, action);
    z7c::addCheck(app, action);
    z7c::addDiff(app, action);
    z7c::addSim(app, action);
    z7c::addRename(app, action);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and the version are what was asked for; every other parse failure is a usage error.
        return app.exit(e) == 0 ? z7c::Done : z7c::UsageError;
    }
    return action();
}
