// Arbitrary bytes as Z7Ports.ini: each COM port maps to some device text, never to nothing.
#include "FuzzFiles.h"

#include "link/PortMap.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool cleared = [] {
        for (int port = 1; port <= 8; ++port) ::unsetenv(("Z7_COM" + std::to_string(port)).c_str());
        return true;
    }();
    (void)cleared;
    z7::fuzz::writeScratch("Z7Ports.ini", data, size);
    for (int port = 1; port <= 8; ++port)
        if (z7::comPortDevice(port, z7::fuzz::scratchDirectory()).empty()) std::abort();
    return 0;
}
