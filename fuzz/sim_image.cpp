// Arbitrary program lines for the simulated controller: refused or run, never a crash; a program
// that runs keeps running whatever its code items are.
#include "app/Text.h"
#include "sim/ControllerModel.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    z7::ControllerModel model;
    const bool loaded = model.load(z7::splitLines(text));
    if (loaded != model.errors().empty()) std::abort();
    for (int i = 0; i < 3; ++i) model.scan();
    if (loaded && !model.running()) std::abort();
    return 0;
}
