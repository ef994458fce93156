#pragma once
// Card inputs over time for the simulated controller, read from a text file with one point per
// line: seconds, card point (cage.slot.channel) and value, optionally followed by "ramp" for a
// straight line from the channel's previous point. Without "ramp" the value steps at that time.
// Blank lines and lines starting with "#" are comments.
#include "sim/SimulatedCards.h"

#include <string>
#include <vector>

namespace z7 {

class Stimulus {
public:
    // False with one message per bad line; nothing is kept then.
    bool parse(const std::string& text, std::vector<std::string>& errors);
    // Sets every channel the stimulus names to its value at this time.
    void apply(SimulatedCards& cards, double seconds) const;
    bool empty() const { return channels_.empty(); }

private:
    struct Point {
        double seconds;
        double value;
        bool ramp;
    };
    struct Channel {
        CardPoint point;
        std::vector<Point> points;  // in time order
    };
    std::vector<Channel> channels_;
};

}  // namespace z7
