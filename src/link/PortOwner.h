#pragma once
// Who holds a serial port. The port itself is locked (flock) while open; beside it a small file in
// the user's runtime folder names the holder's process, so that a refused opener can say who it is.
#include <string>

namespace z7 {

// The file naming the holder of device; in $XDG_RUNTIME_DIR, else /tmp.
std::string portOwnerFile(const std::string& device);
// Writes this process's id into the device's owner file; returns the file's path ("" when it
// could not be written: the lock still holds, only the name of the holder is lost).
std::string claimPort(const std::string& device);
// Removes the owner file when it still names this process.
void releasePort(const std::string& ownerFile);
// "z7c (process 1234)" for a holder that is alive, otherwise "another program".
std::string portHolder(const std::string& device);

}  // namespace z7
