/*
 * Simulates the process around the controller. Each plant element turns its expressions into a
 * value every step, and each plant input writes an expression result onto a card point the program
 * reads. Element values, elapsed seconds, hour and dt share one slot vector that expressions read
 * through ExpressionScope. So element k sees this step's values of earlier elements and the
 * previous step's values of later ones. step() calls reset() itself whenever the slot vector's
 * size no longer matches slotCount().
 */
#include "sim/Plant.h"

#include <algorithm>
#include <cmath>

namespace z7 {

const char* plantKindName(PlantKind kind) {
    switch (kind) {
    case PlantKind::Signal: return "signal";
    case PlantKind::Flow: return "flow";
    case PlantKind::Tank: return "tank";
    case PlantKind::Pump: return "pump";
    case PlantKind::Valve: return "valve";
    case PlantKind::Lag: return "lag";
    case PlantKind::DeadTime: return "deadtime";
    case PlantKind::Noise: return "noise";
    }
    return "";
}

// A tank starts at level c, and lag and dead-time elements start at b. Noise is reseeded from b,
// so runs repeat; every other kind starts at 0.
void Plant::reset() {
    seconds_ = 0;
    values_.assign(slotCount(), 0);
    for (PlantElement& e : elements) {
        e.value = 0;
        e.position = 0;
        e.history.clear();
        if (e.kind == PlantKind::Tank) e.value = e.c;
        if (e.kind == PlantKind::Lag || e.kind == PlantKind::DeadTime) e.value = e.b;
        if (e.kind == PlantKind::Noise) e.random.seed(static_cast<std::uint32_t>(e.b));
    }
    for (std::size_t k = 0; k < elements.size(); ++k) values_[k] = elements[k].value;
}

void Plant::step(SimulatedCards& cards, double dt, double hour) {
    if (values_.size() != slotCount()) reset();
    seconds_ += dt;
    const std::size_t n = elements.size();
    // The three slots after the elements hold elapsed seconds, hour and dt for the expressions.
    values_[n] = seconds_;
    values_[n + 1] = hour;
    values_[n + 2] = dt;
    const ExpressionScope scope{values_, cards};
    for (std::size_t k = 0; k < n; ++k) {
        PlantElement& e = elements[k];
        const double first = e.first.expression.evaluate(scope);
        switch (e.kind) {
        case PlantKind::Signal:
        case PlantKind::Flow: e.value = first; break;
        case PlantKind::Tank: {
            const double net = first - e.second.expression.evaluate(scope);
            // The level integrates inflow minus outflow over area a and is held between 0 and
            // capacity b. Example: net 2, dt 1 and a 4 raise the level by 0.5.
            e.value = std::clamp(e.value + net * dt / e.a, 0.0, e.b);
            break;
        }
        case PlantKind::Pump: {
            // While running, the target is full speed a times the second expression limited to
            // 0..1; when stopped it is 0.
            const double target = first != 0 ? e.a * std::clamp(e.second.expression.evaluate(scope), 0.0, 1.0) : 0;
            // A pump comes up to speed and runs down over its ramp time.
            const double change = e.b > 0 ? e.a * dt / e.b : std::fabs(target - e.value);
            // With ramp time b, speed changes by a x dt / b per step, so the full range takes b
            // seconds. A b of zero or less jumps straight to the target.
            e.value = e.value < target ? std::min(target, e.value + change) : std::max(target, e.value - change);
            break;
        }
        case PlantKind::Valve: {
            const double open = std::clamp(first, 0.0, 1.0);
            // The valve travels its full stroke in b seconds, and its value is a times its
            // position.
            const double change = e.b > 0 ? dt / e.b : 1.0;
            e.position = e.position < open ? std::min(open, e.position + change) : std::max(open, e.position - change);
            e.value = e.a * e.position;
            break;
        }
        // First-order lag with time constant a; the step fraction is capped at 1.
        case PlantKind::Lag: e.value += (first - e.value) * std::min(1.0, dt / e.a); break;
        case PlantKind::DeadTime: {
            e.history.emplace_back(seconds_, first);
            // The value that went in a delay ago comes out now.
            while (!e.history.empty() && e.history.front().first <= seconds_ - e.a) {
                e.value = e.history.front().second;
                e.history.pop_front();
            }
            break;
        }
        case PlantKind::Noise: e.value = std::normal_distribution<double>(0.0, e.a)(e.random); break;
        }
        values_[k] = e.value;
    }
    // Card inputs are written after every element has updated, so they see this step's values.
    for (const PlantInput& input : inputs) cards.setInput(input.point, input.value.expression.evaluate(scope));
}

std::vector<std::string> Plant::unknownPoints(const std::set<CardPoint>& programInputs,
                                              const std::set<CardPoint>& programOutputs) const {
    // Each message carries file:line. It names each plant input whose point the program has no
    // input on, and each point an expression reads that is not a program output.
    std::vector<std::string> out;
    auto where = [&](int line) { return file + ":" + std::to_string(line) + ": "; };
    auto outputsOf = [&](const PlantFormula& f) {
        for (const CardPoint& p : f.expression.points())
            if (!programOutputs.count(p))
                out.push_back(where(f.line) + "the program has no output on point " + cardPointText(p));
    };
    for (const PlantElement& e : elements) {
        outputsOf(e.first);
        outputsOf(e.second);
    }
    for (const PlantInput& input : inputs) {
        if (!programInputs.count(input.point))
            out.push_back(where(input.line) + "the program has no input on point " + cardPointText(input.point));
        outputsOf(input.value);
    }
    return out;
}

}  // namespace z7
