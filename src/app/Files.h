#pragma once
// File access for every subsystem. Files that the program replaces are written to a temporary file
// in the same folder, flushed and renamed over the old one: a crash or a full disk never leaves half
// a file. Failures come back as a message naming the file, never as an exception.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace z7 {

// No file the program reads comes near this; anything larger is refused rather than read.
constexpr std::uint64_t MaxReadFileSize = std::uint64_t {64} << 20;

bool fileExists(const std::string& path);  // a regular file
// Anything at all at path: a file, a folder, a device, a link (even one that leads nowhere).
bool pathExists(const std::string& path);
// Refuses, with a message naming the file, what is not a regular file (a folder, a FIFO, a device)
// and a file larger than MaxReadFileSize; nothing is read from those.
bool readFileBytes(const std::string& path, std::string& bytes, std::string& error);
// Lines split at CR LF, lone CR or lone LF.
bool readTextLines(const std::string& path, std::vector<std::string>& lines, std::string& error);
// A symbolic link is kept: the file it points to is the one replaced.
bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string& error);
// Each line followed by lineEnd.
bool writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines, std::string& error,
                      std::string_view lineEnd = "\r\n");

// A file of a directory given as the user wrote it, with or without its closing separator
// ("Z7System" and "Z7System/" name the same folder); an empty directory is the current one.
std::string pathIn(const std::string& directory, std::string_view name);

// Path pieces; "/" and "\" both count as separators.
std::string directoryOf(std::string_view path);  // up to and including the last separator
std::string fileNameOf(std::string_view path);   // after the last separator
// The path with the extension of its file-name part replaced (or added): ext includes the period.
std::string replaceExtension(std::string_view path, std::string_view ext);
// The extension of the file-name part without its period, or empty.
std::string extensionOf(std::string_view path);

// The directory of the running program, ending in "/".
std::string programDirectory();

}  // namespace z7
