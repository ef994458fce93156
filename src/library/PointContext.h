#pragma once
// The I/O point of the card cage that a new I/O module is placed for: set by a click on a free
// terminal row, used by the Module Workspace to prefill the channel, card and cage values.
namespace z7 {

struct PointContext {
    int slot = 0;
    int channel = 0;
    int cage = 0;
};

}  // namespace z7
