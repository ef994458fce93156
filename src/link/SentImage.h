#pragma once
// What was last downloaded from a project: the fingerprint of the compiled image it sent, kept in a
// small file beside the project (PUMPSTN.zxn gets PUMPSTN.z7sent; the project file itself is never
// touched), so that a window online can tell whether the project it shows is what the controller
// runs.
#include <string>
#include <vector>

namespace z7 {

// FNV-1a (64 bits) over the image lines, each followed by a line feed: 16 upper-case hex digits.
std::string imageFingerprint(const std::vector<std::string>& lines);

std::string sentImagePath(const std::string& projectFile);
bool writeSentFingerprint(const std::string& projectFile, const std::string& fingerprint, std::string& error);
// Empty when nothing was sent from this project (or the file does not hold a fingerprint).
std::string readSentFingerprint(const std::string& projectFile);

// How the project in the window stands against the one last sent.
struct SentImageState {
    std::string sent;     // empty: never sent
    std::string current;  // empty: the project needs a compile
    bool changed() const { return sent.empty() || current.empty() || sent != current; }
};

// "ONLINE", or "ONLINE — PROJECT CHANGED" when the project differs from what was last sent.
std::string onlineCaption(const SentImageState& state);
// Both fingerprints for the status bar: "Sent 1A2B... / project 3C4D...".
std::string fingerprintsText(const SentImageState& state);

}  // namespace z7
