// Arbitrary bytes as Docintro.TXT: the sections read, and each holds only lines of the file.
#include "app/Text.h"
#include "doc/DocIntro.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = z7::splitLines(std::string_view(reinterpret_cast<const char*>(data), size));
    const z7::DocIntro intro = z7::DocIntro::fromLines(lines);
    std::size_t total = 0;
    for (int letter = 0; letter < 256; ++letter) {
        const auto section = intro.section(static_cast<char>(letter));
        if (section.size() > lines.size()) std::abort();
        total += section.size();
    }
    std::vector<std::string> out;
    intro.appendSection('A', out);
    (void)total;
    return 0;
}
