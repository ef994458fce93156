#pragma once
// The main window at 100 %: its place and size, the fixed parts of its client area and the place
// of every editor panel laid over it. Everything here is put on the screen through z7ui::place, at
// the window's zoom.
#include <QRect>
#include <QString>

#include <array>

namespace WindowLayout {

constexpr QRect Window(4, 4, 800, 600);

// The top row of the client area.
constexpr QRect ModeGroup(4, 2, 214, 48);
constexpr std::array<QRect, 3> ModeButtons = {QRect(6, 20, 64, 22), QRect(72, 20, 60, 22), QRect(134, 20, 76, 22)};
constexpr QRect OsAtLastSaveLabel(224, 4, 92, 18);
constexpr QRect OsAtLastSave(224, 24, 92, 24);
constexpr QRect DateOfLastSaveLabel(322, 4, 124, 18);
constexpr QRect DateOfLastSave(322, 24, 124, 24);
constexpr QRect NotesButton(452, 22, 96, 26);

// The right-hand column: the library above the databases (the library's height is its own).
constexpr QRect LibraryCaption(552, 0, 240, 18);
constexpr QRect LibraryTabs(552, 18, 240, 0);
constexpr QRect DatabaseCaption(552, 62, 240, 18);
constexpr QRect DatabaseTabs(552, 80, 240, 393);

// The status bar's RAM and FLASH panels; the messages take the rest.
constexpr int StatusPanelWidth = 150;

struct PanelPlace {
    const char* caption;
    QRect place;
};

constexpr std::array<PanelPlace, 23> Panels = {{
    {"Select Z7 Cards", {0, 56, 785, 417}},
    {"Modules in this Z7 Project", {200, 144, 345, 321}},
    {"Module Workspace", {0, 56, 545, 417}},
    {"Variable Search", {0, 56, 545, 417}},
    {"Define Module for Library", {0, 56, 769, 417}},
    {"Module Tree view", {0, 56, 545, 417}},
    {"Preferences", {264, 80, 281, 313}},
    {"Communications Setup", {200, 80, 345, 321}},
    {"Compiler Status", {100, 136, 445, 337}},
    {"Display/Report Editor", {0, 56, 545, 417}},
    {"TLM Workbox", {0, 56, 545, 417}},
    {"Multiplier...", {96, 112, 321, 265}},
    {"Special TLM Fields", {96, 112, 161, 127}},
    {"Ladder Editor", {0, 56, 545, 417}},
    {"Table Editor", {0, 56, 545, 417}},
    {"Speech Report Setup", {0, 56, 545, 417}},
    {"Terminal:", {0, 56, 553, 417}},
    {"Load Progress:", {136, 152, 297, 121}},
    {"Watch Window", {0, 56, 545, 417}},
    {"Trend", {0, 56, 545, 417}},  // over the watch, which keeps polling behind it
    {"Simulated I/O", {0, 56, 545, 417}},
    {"Documentation Choices", {520, 56, 193, 417}},
    {"UserNotes", {0, 64, 545, 417}},
}};

// The place of the panel with this caption; an empty rectangle for a caption not in the table.
QRect panelPlace(const QString& caption);

}  // namespace WindowLayout
