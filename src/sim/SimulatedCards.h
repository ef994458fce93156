#pragma once
// The I/O points of the simulated card cages: inputs set by a stimulus or a test, outputs written
// by the I/O modules. A point is named cage.slot.channel. An input set by hand (the control
// socket, the Simulated I/O panel) holds against the stimulus and the plant until released.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace z7 {

struct CardPoint {
    int cage = 1;
    int slot = 0;
    int channel = 0;
    auto operator<=>(const CardPoint&) const = default;
};

// "1.3.2" is cage 1, slot 3, channel 2.
std::optional<CardPoint> parseCardPoint(const std::string& text);
std::string cardPointText(const CardPoint& point);

class SimulatedCards {
public:
    void setInput(CardPoint point, double value) {
        if (!held_.count(point)) inputs_[point] = value;
    }
    void holdInput(CardPoint point, double value) {
        held_.insert(point);
        inputs_[point] = value;
    }
    void releaseInput(CardPoint point) { held_.erase(point); }
    bool held(CardPoint point) const { return held_.count(point) != 0; }
    double input(CardPoint point) const {
        const auto at = inputs_.find(point);
        return at == inputs_.end() ? 0 : at->second;
    }
    void setOutput(CardPoint point, double value) { outputs_[point] = value; }
    double output(CardPoint point) const {
        const auto at = outputs_.find(point);
        return at == outputs_.end() ? 0 : at->second;
    }
    void clear() {
        inputs_.clear();
        outputs_.clear();
        held_.clear();
    }

private:
    std::map<CardPoint, double> inputs_;
    std::map<CardPoint, double> outputs_;
    std::set<CardPoint> held_;
};

}  // namespace z7
