// Arbitrary bytes as Z7Setup.ini: every setting ends inside its range and the file writes back as
// it reads.
#include "FuzzFiles.h"

#include "app/Preferences.h"

#include <cstdint>
#include <cstdlib>

// The bytes become the preferences file in the scratch folder, and the read must succeed on any
// content: bad values have to end up as settings, never as a failed read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    z7::fuzz::writeScratch(z7::Preferences::FileName, data, size);
    z7::Preferences preferences;
    std::string error;
    if (!z7::readPreferences(z7::fuzz::scratchDirectory(), preferences, error)) std::abort();
    // Each setting is an index into its captions, so it has to lie from 0 to one less than their
    // count; with three captions, 3 or -1 aborts.
    const auto inRange = [](int value, const std::vector<std::string>& captions) {
        return value >= 0 && static_cast<std::size_t>(value) < captions.size();
    };
    if (!inRange(preferences.port, z7::portCaptions()) || !inRange(preferences.baudRate, z7::baudRateCaptions()) ||
        !inRange(preferences.protocol, z7::protocolCaptions()) || !inRange(preferences.parity, z7::parityCaptions()) ||
        !inRange(preferences.wordLength, z7::wordLengthCaptions()))
        std::abort();
    if (preferences.recentProjects.size() > z7::Preferences::MaxRecent) std::abort();
    // Applying the settings string to a copy must give back the same string, so
    // applySettingsString has to accept everything settingsString writes.
    const std::string settings = preferences.settingsString();
    z7::Preferences again = preferences;
    again.applySettingsString(settings);
    if (again.settingsString() != settings) std::abort();
    return 0;
}
