/*
 * Holds the captions and items of the three I/O choosers, maps an I/O kind to its chooser, and
 * turns a chosen item index into a library module name. The table is indexed by the IoChooser
 * value, so its rows must stay in the order AIGroup, DIGroup, DOGroup.
 */
#include "cards/IoChoosers.h"

#include <array>

namespace z7 {

const IoChooserInfo& ioChooserInfo(IoChooser chooser) {
    // A function-local static, built on the first call and kept for the whole run, so callers may
    // hold the returned reference.
    static const std::array<IoChooserInfo, 3> choosers {{
        {"AIGroup", "Choose Analog Input Type", {{"AI 4-20 ma", "Analog input 4-20"}, {"AI 0-5V", "Analog input 0-5v"}}},
        {"DIGroup",
         "Choose Digital Input Type",
         {{"Digital Input DC", "Digital input DC"},
          {"Digital Input AC", "Digital input AC"},
          {"Digital Input Counter", "DiginCount"},
          {"Pulse Duration Input", "PulseDurationIn"}}},
        {"DOGroup",
         "Choose Digital Output Type",
         {{"Digital Output Standard", "Digital output"},
          {"Digital Alarm Output", "Digital alarm output"},
          {"Pulse Duration Output", "PulseDurationOut"}}},
    }};
    return choosers[static_cast<std::size_t>(chooser)];
}

std::optional<IoChooser> ioChooserFor(IoKind kind) {
    switch (kind) {
    case IoKind::AnalogInput: return IoChooser::AIGroup;
    case IoKind::DigitalInput: return IoChooser::DIGroup;
    case IoKind::DigitalOutput: return IoChooser::DOGroup;
    case IoKind::AnalogOutput: return std::nullopt;
    }
    // Reached only when kind holds a value that none of the four cases names.
    return std::nullopt;
}

std::string ioChoiceModule(IoChooser chooser, int item) {
    const std::vector<IoChoice>& items = ioChooserInfo(chooser).items;
    // An index outside the chooser's items gives an empty name. For example, -1 or item 3 of the
    // three-item DOGroup both return {}.
    if (item < 0 || item >= static_cast<int>(items.size())) return {};
    return items[static_cast<std::size_t>(item)].moduleName;
}

}  // namespace z7
