#pragma once
// A folder of its own for a fuzz target whose reader takes a file by name.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace z7::fuzz {

inline const std::string& scratchDirectory() {
    static const std::string dir = [] {
        std::string pattern = "/tmp/z7fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    return dir;
}

inline void writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream(scratchDirectory() + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace z7::fuzz
