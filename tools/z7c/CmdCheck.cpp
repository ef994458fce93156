// z7c check: the project check without the window. One line per finding in the form compilers use
// ("file: severity: location: message"), or a JSON array of the same fields.
#include "Commands.h"
#include "Common.h"

#include "app/ProjectFile.h"
#include "check/ProjectCheck.h"

#include <cstdio>
#include <iostream>

namespace z7c {

namespace {

constexpr const char* Usage = "usage: z7c check PROJECT.zxn [--json] [--system DIR] [--basic DIR]\n";

std::string asDirectory(std::string dir) {
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir;
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else if (byte >= 0x80) {
            // Texts are single-byte; Latin-1 read as its code point keeps the JSON valid UTF-8.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void printJson(const std::string& file, const std::vector<z7::Finding>& findings) {
    std::cout << "[";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const z7::Finding& f = findings[i];
        std::cout << (i == 0 ? "\n" : ",\n") << "  {\"file\": " << jsonText(file) << ", \"severity\": \"" << z7::severityText(f.severity)
                  << "\", \"rule\": " << jsonText(f.rule) << ", \"location\": " << jsonText(z7::placeText(f.place))
                  << ", \"object\": " << jsonText(f.place.object) << ", \"row\": " << f.place.row << ", \"column\": " << f.place.column
                  << ", \"message\": " << jsonText(f.message) << "}";
    }
    std::cout << (findings.empty() ? "]\n" : "\n]\n");
}

}  // namespace

int runCheck(const Args& arguments) {
    Args args = arguments;
    bool missing = false;
    const auto system = takeOption(args, "--system", missing);
    const auto basic = takeOption(args, "--basic", missing);
    const bool json = takeFlag(args, "--json");
    if (missing || args.size() != 1) {
        std::cerr << Usage;
        return 2;
    }
    z7::Preferences preferences = loadPreferences();
    if (system) preferences.systemDirectory = asDirectory(*system);
    if (basic) preferences.basicDirectory = asDirectory(*basic);

    z7::ModuleLibrary library;
    if (!loadLibrary(preferences.systemDirectory, library)) return 2;
    z7::Project project;
    const z7::ProjectFileResult read = z7::readProjectFile(args[0], project, library);
    if (!read.ok()) {
        std::cerr << "error: " << read.message << '\n';
        return 2;
    }

    z7::ProjectCheck check;
    const std::vector<z7::Finding>& findings = check.run(project, library, preferences.basicDirectory);
    if (json) {
        printJson(args[0], findings);
    } else {
        for (const z7::Finding& f : findings)
            std::cout << args[0] << ": " << z7::severityText(f.severity) << ": " << z7::placeText(f.place) << ": " << f.message << '\n';
    }
    return z7::countOf(findings, z7::Severity::Error) > 0 ? 1 : 0;
}

}  // namespace z7c
