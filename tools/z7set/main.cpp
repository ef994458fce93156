// z7set: the engineering window for Z7 and Z3 controllers.
#include "app/Files.h"
#include "app/Preferences.h"
#include "app/Project.h"
#include "shell/InstanceServer.h"
#include "shell/OpenRequests.h"
#include "uikit/QtDialogs.h"
#include "shell/TZ7set1.h"

#include <QApplication>
#include <QFileInfo>

#include <clocale>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Printed before QApplication is made, so --help works with no display.
const char* const Help =
    "Usage: z7set [OPTIONS] [PROJECT.zxn]\n"
    "The engineering window for Z7 and Z3 field controllers: build a controller project, compile it,\n"
    "download it to the unit and watch it live.\n"
    "\n"
    "Options:\n"
    "  -h, --help      print this help and exit\n"
    "  --version       print the version and exit\n"
    "  --new-window    open PROJECT.zxn in a window of its own even when one is running\n"
    "\n"
    "PROJECT.zxn opens that project. When a z7set window runs already, the project opens in that\n"
    "window, unless the Preferences ask for a new window for each project.\n"
    "\n"
    "Files:\n"
    "  Beside its Z7System folder (a build folder) z7set keeps Z7Setup.ini in its own folder. An\n"
    "  installed z7set reads the shipped system files from ../share/z7set beside its bin folder and\n"
    "  keeps each user's preferences in $XDG_CONFIG_HOME/z7set, the SYSTEM folder (the compiled\n"
    "  image, the OS image) in $XDG_DATA_HOME/z7set/Z7System, recovery copies in\n"
    "  $XDG_STATE_HOME/z7set and projects in the folder Z7set of the user's documents.\n";

// project holds an absolute path once parse has set it.
struct CommandLine {
    std::optional<std::string> project;
    bool newWindow = false;
};

// After Qt has taken its own options; nullopt after telling the user.
std::optional<CommandLine> parse(const QStringList& arguments) {
    CommandLine line;
    // Starts at 1 to skip the program name. Only --new-window is known; any other argument that
    // starts with '-' and is longer than one character is refused, so a lone "-" is taken as a
    // project name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const std::string argument = arguments[i].toLocal8Bit().toStdString();
        if (argument == "--new-window") {
            line.newWindow = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            std::cerr << "z7set: unknown option \"" << argument << "\"\n";
            return std::nullopt;
        } else if (line.project) {
            std::cerr << "z7set: one project at a time (\"" << argument << "\" is a second one)\n";
            return std::nullopt;
        } else {
            // Made absolute so that a path forwarded to an already running window still names the
            // same file.
            line.project = QFileInfo(arguments[i]).absoluteFilePath().toLocal8Bit().toStdString();
        }
    }
    return line;
}

// A failed read is ignored here, and newWindowPerFile keeps the value the default preferences give
// it.
bool newWindowPerFile(const std::string& programDirectory) {
    z7::Preferences preferences;
    std::string error;
    z7::readPreferences(programDirectory, preferences, error);  // the window tells of a failure
    return preferences.newWindowPerFile;
}

}  // namespace

int main(int argc, char** argv) {
    // Before the application object, which needs a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << Help;
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "z7set " << z7::ProgramVersion << '\n';
            return 0;
        }
    }
    QApplication application(argc, argv);
    application.setApplicationName("z7set");
    application.setDesktopFileName("z7set");
    // Qt takes the whole locale from the environment; dates follow the user, numbers in files never do.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "");
    const std::optional<CommandLine> line = parse(QApplication::arguments());
    if (!line) {
        std::cerr << "Try \"z7set --help\".\n";
        return 2;
    }

    const std::string programDirectory = z7::programDirectory();
    const QString socket = InstanceServer::defaultName();
    // The project is handed over only when one was given, neither --new-window nor the preferences
    // ask for a new window, and forward succeeds. If any of these fails, this process opens its
    // own window.
    if (line->project && !line->newWindow && !newWindowPerFile(programDirectory) &&
        InstanceServer::forward(socket, QString::fromLocal8Bit(line->project->c_str())))
        return 0;

    QtDialogs dialogs;
    TZ7set1 window(dialogs, programDirectory);
    // The parent is set only after the window exists, because the window's constructor takes the
    // dialogs.
    dialogs.setParent(&window);
    InstanceServer server;
    OpenRequests requests(window);
    // If listening fails, the window still runs but does not receive projects that other z7set
    // starts forward.
    if (server.listen(socket))
        QObject::connect(&server, &InstanceServer::openRequested, &requests, &OpenRequests::request);
    window.show();
    // The project from the command line goes through the same OpenRequests path as forwarded ones.
    if (line->project) requests.request(QString::fromLocal8Bit(line->project->c_str()));
    return application.exec();
}
