/*
 * Shared helpers of the z7c commands: reading the program directory's preferences and the module
 * library with their messages on standard error, a validator for 0/1 switches, and quoting a
 * single-byte project text as a JSON string.
 */
#include "Common.h"

#include "app/Files.h"

#include <cstdio>
#include <iostream>

namespace z7c {

z7::Preferences loadPreferences() {
    z7::Preferences preferences;
    std::string error;
    // A failed read only warns, and the default-constructed preferences are returned.
    if (!z7::readPreferences(z7::programDirectory(), preferences, error))
        std::cerr << "warning: " << error << " (using the default settings)\n";
    return preferences;
}

bool loadLibrary(const std::string& systemDirectory, z7::ModuleLibrary& library) {
    std::vector<std::string> messages;
    const bool ok = library.load(systemDirectory, messages);
    // Every message is labelled warning when the load succeeded and error when it failed.
    for (const auto& m : messages) std::cerr << (ok ? "warning: " : "error: ") << m << '\n';
    return ok;
}

const CLI::Validator& zeroOrOne() {
    // Built once, on the first call, and shared by every option that uses it.
    static const CLI::Validator check = CLI::IsMember({"0", "1"});
    return check;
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

}  // namespace z7c
