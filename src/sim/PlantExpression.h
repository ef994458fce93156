#pragma once
// The formulas of a plant model: numbers, the model's names, card output points written "@1.5.1"
// (cage.slot.channel), + - * / ^, comparisons (< <= > >= == !=) and and, or, not, which give 1
// or 0, and the functions min, max, abs, sqrt, exp, sin, cos, floor, clamp(x, lo, hi) and
// if(c, a, b). Parsed once into a tree whose names are already resolved to slots, so a step
// only walks the tree.
#include "sim/SimulatedCards.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace z7 {

struct ExpressionNode;

// What a formula reads while it is evaluated.
struct ExpressionScope {
    const std::vector<double>& values;  // by the slot a name resolved to
    const SimulatedCards& cards;
};

class PlantExpression {
public:
    // A name's slot, or nothing for a name the model does not know.
    using Resolver = std::function<std::optional<std::size_t>(const std::string&)>;

    PlantExpression();
    ~PlantExpression();
    PlantExpression(PlantExpression&&) noexcept;
    PlantExpression& operator=(PlantExpression&&) noexcept;

    // False with the reason; the expression stays as it was.
    bool parse(const std::string& text, const Resolver& resolve, std::string& error);
    double evaluate(const ExpressionScope& scope) const;
    // The output points the formula reads, for checking them against the program.
    const std::vector<CardPoint>& points() const { return points_; }
    const std::string& text() const { return text_; }

private:
    std::unique_ptr<ExpressionNode> root_;
    std::vector<CardPoint> points_;
    std::string text_;
};

}  // namespace z7
