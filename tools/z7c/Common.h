#pragma once
// What every z7c command starts from: the preferences of the program directory and the library.
#include "app/Preferences.h"
#include "library/ModuleLibrary.h"

#include <CLI/CLI.hpp>

#include <string>

namespace z7c {

// Reads Z7Setup.ini beside z7c (created with the defaults when missing).
z7::Preferences loadPreferences();
// Reads the module library from systemDirectory, reporting problems on standard error;
// false when the file could not be read or holds no module.
bool loadLibrary(const std::string& systemDirectory, z7::ModuleLibrary& library);

// "0" or "1" for the switches that the preferences hold.
const CLI::Validator& zeroOrOne();

// A JSON string of a project text (single-byte, read as Latin-1).
std::string jsonText(const std::string& text);

}  // namespace z7c
