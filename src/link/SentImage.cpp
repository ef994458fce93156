/*
 * Computes a fingerprint of a compiled image and keeps it in a .z7sent file beside the project. It
 * then compares the fingerprint with the current one for the online caption and the status bar.
 */
#include "link/SentImage.h"

#include "app/Files.h"

#include <cstdint>

namespace z7 {

std::string imageFingerprint(const std::vector<std::string>& lines) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    };
    for (const std::string& line : lines) {
        for (const char c : line) add(static_cast<unsigned char>(c));
        add('\n');
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text(16, '0');
    // Fills from the last digit backwards, four bits at a time, so the text always has 16 digits
    // with leading zeros.
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = digits[hash & 0xF];
    return text;
}

std::string sentImagePath(const std::string& projectFile) { return replaceExtension(projectFile, ".z7sent"); }

bool writeSentFingerprint(const std::string& projectFile, const std::string& fingerprint, std::string& error) {
    return writeFileAtomic(sentImagePath(projectFile), fingerprint + "\n", error);
}

std::string readSentFingerprint(const std::string& projectFile) {
    std::vector<std::string> lines;
    std::string error;
    if (!fileExists(sentImagePath(projectFile)) || !readTextLines(sentImagePath(projectFile), lines, error) || lines.empty())
        return {};
    const std::string& line = lines.front();
    // Anything but exactly 16 upper-case hex digits on the first line reads as never sent.
    const bool hex = line.size() == 16 && line.find_first_not_of("0123456789ABCDEF") == std::string::npos;
    return hex ? line : std::string();
}

std::string onlineCaption(const SentImageState& state) {
    // Changed also when either fingerprint is missing: a project never sent, or one that needs a
    // compile.
    return state.changed() ? "ONLINE \u2014 PROJECT CHANGED" : "ONLINE";
}

std::string fingerprintsText(const SentImageState& state) {
    return "Sent " + (state.sent.empty() ? std::string("none") : state.sent) + " / project " +
           (state.current.empty() ? std::string("needs compile") : state.current);
}

}  // namespace z7
