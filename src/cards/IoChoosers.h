#pragma once
// The three choosers that turn a free I/O point into a new I/O module: which chooser a point's
// kind shows, their captions and items, and the library module each item stands for; and the
// channel, slot and cage rows a new I/O module starts with.
#include "cards/CardTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace z7 {

enum class IoChooser { AIGroup, DIGroup, DOGroup };

struct IoChoice {
    std::string caption;     // the radio item
    std::string moduleName;  // the library module it places
};

struct IoChooserInfo {
    std::string name;     // "AIGroup"
    std::string caption;  // "Choose Analog Input Type"
    std::vector<IoChoice> items;
};

const IoChooserInfo& ioChooserInfo(IoChooser chooser);
// The chooser a free point of this kind shows; an analog output has none, it opens its module directly.
std::optional<IoChooser> ioChooserFor(IoKind kind);
// The library module of item (0-based) of a chooser, or empty when there is no such item.
std::string ioChoiceModule(IoChooser chooser, int item);

inline constexpr const char* AnalogOutputModule = "Analog output";

// Where the last free I/O point clicked lies; prefills a new I/O module.
struct PointContext {
    int slot = 0;
    int channel = 0;
    int cage = 0;
};

// Rows 1 to 3 of a new I/O module's inputs (values[0] to values[2], as far as the definition has
// them) become the point's channel, slot and cage as decimal text.
void prefillIoPoint(const PointContext& point, std::vector<std::string>& values);

}  // namespace z7
