#pragma once
// The three choosers that turn a free I/O point into a new I/O module: which chooser a point's
// kind shows, their captions and items, and the library module each item stands for.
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

}  // namespace z7
