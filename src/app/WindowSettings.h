#pragma once
// What the window remembers of itself beyond Z7Setup.ini, whose lines stay as they are: the zoom.
// Z7Window.ini lies beside Z7Setup.ini (the program directory, or the user's config folder when
// the program is installed), one "Name=value" a line.
#include <string>

namespace z7 {

struct WindowSettings {
    int zoomPercent = 100;

    static constexpr const char* FileName = "Z7Window.ini";
};

// The settings of the window of the program in programDirectory; a missing file, a line not
// understood or a value that is no number gives the default.
WindowSettings readWindowSettings(const std::string& programDirectory);
bool saveWindowSettings(const std::string& programDirectory, const WindowSettings& settings, std::string& error);

}  // namespace z7
