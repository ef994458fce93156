// Controller memory left by the last compile.
#include "check/CheckRules.h"

namespace z7 {

namespace {

constexpr std::uint64_t WarnPercent = 90;

void checkUse(FindingSink& sink, const char* what, std::uint32_t used, std::uint32_t size) {
    // Both sides are widened to 64 bits so that multiplying by 100 cannot overflow; 950 of 1000
    // gives 95000 over 90000 and is reported, while exactly 900 of 1000 gives 90000 and is not.
    if (static_cast<std::uint64_t>(used) * 100 <= static_cast<std::uint64_t>(size) * WarnPercent) return;
    // The percentage is rounded down by integer division, so 955 of 1000 shows as 95 %.
    sink.add({}, std::string(what) + " use is " + std::to_string(used) + " of " + std::to_string(size) + " bytes (" +
                     std::to_string(static_cast<std::uint64_t>(used) * 100 / size) + " %), over 90 %");
}

void checkRam(const CheckInput& in, FindingSink& sink) { checkUse(sink, "RAM", in.project.usedRamBytes, RamSize); }
void checkFlash(const CheckInput& in, FindingSink& sink) { checkUse(sink, "FLASH", in.project.usedFlashBytes, FlashSize); }

}  // namespace

// The table is built once on the first call and handed out by reference; both rules run over the
// whole project and have no per-instance function.
const std::vector<CheckRule>& capacityRules() {
    static const std::vector<CheckRule> rules {
        {"capacity.ram", Severity::Warning, "The last compile uses over 90 % of the controller's RAM.", ReadsMemoryUse, checkRam, nullptr},
        {"capacity.flash", Severity::Warning, "The last compile uses over 90 % of the controller's FLASH.", ReadsMemoryUse, checkFlash,
         nullptr},
    };
    return rules;
}

}  // namespace z7
