#include "Common.h"

#include "app/Files.h"

#include <iostream>

namespace z7c {

z7::Preferences loadPreferences() {
    z7::Preferences preferences;
    std::string error;
    if (!z7::readPreferences(z7::programDirectory(), preferences, error))
        std::cerr << "warning: " << error << " (using the default settings)\n";
    return preferences;
}

bool loadLibrary(const std::string& systemDirectory, z7::ModuleLibrary& library) {
    std::vector<std::string> messages;
    const bool ok = library.load(systemDirectory, messages);
    for (const auto& m : messages) std::cerr << (ok ? "warning: " : "error: ") << m << '\n';
    return ok;
}

const CLI::Validator& zeroOrOne() {
    static const CLI::Validator check = CLI::IsMember({"0", "1"});
    return check;
}

}  // namespace z7c
