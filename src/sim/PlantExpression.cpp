/*
 * Turns a plant formula's text into a tree of ExpressionNode and evaluates that tree against slot
 * values and simulated card outputs. Parser is a recursive-descent reader. It resolves each name
 * to a slot through the caller's resolver, records every "@" card point it meets, and keeps only
 * the first error with its column. The free evaluate walks the tree recursively.
 * PlantExpression::parse commits tree, points and text only when parsing succeeds, and
 * PlantExpression::evaluate maps any non-finite result to 0.
 */
#include "sim/PlantExpression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace z7 {

// One node type serves every kind: number is read for Number, slot for Name, point for Point, and
// op for Unary, Binary and Call; args holds one child for Unary, two for Binary and the call's
// arguments for Call.
struct ExpressionNode {
    enum class Kind { Number, Name, Point, Unary, Binary, Call } kind = Kind::Number;
    double number = 0;
    std::size_t slot = 0;
    CardPoint point;
    std::string op;  // operator or function name
    std::vector<std::unique_ptr<ExpressionNode>> args;
};

namespace {

using Node = ExpressionNode;
using NodePtr = std::unique_ptr<Node>;

struct Function {
    const char* name;
    std::size_t arguments;
};
// Arity is checked after a call's arguments are parsed, so "min(1)" fails with "min takes 2
// values"; no function takes 0 values, so an empty "()" is always refused.
constexpr Function Functions[] = {{"min", 2}, {"max", 2}, {"abs", 1}, {"sqrt", 1}, {"exp", 1},
                                  {"sin", 1}, {"cos", 1}, {"floor", 1}, {"clamp", 3}, {"if", 3}};

// Recursive descent, one function per level, lowest precedence first.
class Parser {
public:
    Parser(const std::string& text, const PlantExpression::Resolver& resolve, std::vector<CardPoint>& points)
        : text_(text), resolve_(resolve), points_(points) {}

    // Anything left after the top-level expression is an error, e.g. "1 2" fails with unexpected
    // "2" at column 3.
    NodePtr parse(std::string& error) {
        NodePtr root = orExpression();
        skipSpace();
        if (error_.empty() && at_ < text_.size()) fail("unexpected \"" + text_.substr(at_, 1) + "\"");
        if (!error_.empty()) {
            error = error_;
            return nullptr;
        }
        return root;
    }

private:
    // Only the first failure is kept, with the column at_ held when it was raised; the loops below
    // stop as soon as error_ is set.
    void fail(const std::string& why) {
        if (error_.empty()) error_ = why + " at column " + std::to_string(at_ + 1) + " of \"" + text_ + "\"";
    }
    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // Skips leading space before comparing, so tokens may be separated by any whitespace; e.g.
    // "order" does not match "or" because a letter follows.
    bool accept(const std::string& token) {
        skipSpace();
        if (text_.compare(at_, token.size(), token) != 0) return false;
        // A word operator must end where the word ends.
        if (std::isalpha(static_cast<unsigned char>(token[0])) && at_ + token.size() < text_.size() &&
            (std::isalnum(static_cast<unsigned char>(text_[at_ + token.size()])) || text_[at_ + token.size()] == '_'))
            return false;
        at_ += token.size();
        return true;
    }
    static NodePtr binary(std::string op, NodePtr a, NodePtr b) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->op = std::move(op);
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }
    static NodePtr unary(std::string op, NodePtr a) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Unary;
        n->op = std::move(op);
        n->args.push_back(std::move(a));
        return n;
    }

    // Precedence rises down the chain: or, and, not, one comparison, + and -, * and /, then unary
    // minus and ^; or, and, +, -, * and / group to the left.
    NodePtr orExpression() {
        NodePtr left = andExpression();
        while (error_.empty() && accept("or")) left = binary("or", std::move(left), andExpression());
        return left;
    }
    NodePtr andExpression() {
        NodePtr left = notExpression();
        while (error_.empty() && accept("and")) left = binary("and", std::move(left), notExpression());
        return left;
    }
    NodePtr notExpression() {
        if (accept("not")) return unary("not", notExpression());
        return comparison();
    }
    NodePtr comparison() {
        NodePtr left = sum();
        // Two-character operators are tried first so "<=" is not read as "<" then "="; only one
        // comparison is taken, so "1 < 2 < 3" leaves "< 3" unread and parse fails on it.
        for (const char* op : {"<=", ">=", "==", "!=", "<", ">"})
            if (error_.empty() && accept(op)) return binary(op, std::move(left), sum());
        return left;
    }
    NodePtr sum() {
        NodePtr left = term();
        while (error_.empty()) {
            if (accept("+")) left = binary("+", std::move(left), term());
            else if (accept("-")) left = binary("-", std::move(left), term());
            else break;
        }
        return left;
    }
    NodePtr term() {
        NodePtr left = signedFactor();
        while (error_.empty()) {
            if (accept("*")) left = binary("*", std::move(left), signedFactor());
            else if (accept("/")) left = binary("/", std::move(left), signedFactor());
            else break;
        }
        return left;
    }
    // A leading minus binds looser than ^, and ^ is right-associative: -2^2 is -4, 2^3^2 is 2^9
    // and 2^-1 is 0.5.
    NodePtr signedFactor() {
        if (accept("-")) return unary("-", signedFactor());
        NodePtr base = factor();
        if (error_.empty() && accept("^")) return binary("^", std::move(base), signedFactor());
        return base;
    }
    NodePtr factor() {
        skipSpace();
        auto n = std::make_unique<Node>();
        // Caps the nesting of factors at 64, so a deeply parenthesised formula fails with a
        // message instead of recursing further.
        if (++depth_ > 64) {
            fail("too deeply nested");
            return n;
        }
        if (at_ >= text_.size()) {
            fail("a value is missing");
        } else if (accept("(")) {
            n = orExpression();
            if (error_.empty() && !accept(")")) fail("\")\" expected");
        } else if (text_[at_] == '@') {
            ++at_;
            const std::size_t start = at_;
            while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) ++at_;
            const auto point = parseCardPoint(text_.substr(start, at_ - start));
            if (!point) {
                at_ = start;
                fail("a card point CAGE.SLOT.CHANNEL is expected after \"@\"");
            } else {
                n->kind = Node::Kind::Point;
                n->point = *point;
                // Each point is recorded as it is parsed, a point read twice included twice.
                points_.push_back(*point);
            }
        } else if (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.') {
            // strtod may read past digits and dots, e.g. the exponent in "1e3"; a lone "." yields
            // no characters and fails.
            const char* begin = text_.c_str() + at_;
            char* end = nullptr;
            n->number = std::strtod(begin, &end);
            if (end == begin) fail("a number is expected");
            at_ += static_cast<std::size_t>(end - begin);
        } else if (std::isalpha(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_') {
            const std::size_t start = at_;
            while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) ++at_;
            const std::string name = text_.substr(start, at_ - start);
            // A name followed by "(", even after spaces, is a call; "pi" is checked before the
            // resolver, so the resolver is never asked for it.
            if (accept("(")) {
                call(*n, name, start);
            } else if (name == "pi") {
                n->number = std::numbers::pi;
            } else if (const auto slot = resolve_(name)) {
                n->kind = Node::Kind::Name;
                n->slot = *slot;
            } else {
                // Moves back to the name's start so the error's column points at the unknown name.
                at_ = start;
                fail("unknown name \"" + name + "\"");
            }
        } else {
            fail("unexpected \"" + text_.substr(at_, 1) + "\"");
        }
        --depth_;
        return n;
    }
    void call(Node& n, const std::string& name, std::size_t start) {
        const Function* function = nullptr;
        for (const Function& f : Functions)
            if (name == f.name) function = &f;
        if (!function) {
            at_ = start;
            fail("unknown function \"" + name + "\"");
            return;
        }
        n.kind = Node::Kind::Call;
        n.op = name;
        if (!accept(")")) {
            // Each argument is a full expression, so it may hold comparisons and and/or.
            do n.args.push_back(orExpression());
            while (error_.empty() && accept(","));
            if (error_.empty() && !accept(")")) fail("\")\" expected");
        }
        if (error_.empty() && n.args.size() != function->arguments)
            fail(name + " takes " + std::to_string(function->arguments) + " values");
    }

    const std::string& text_;
    const PlantExpression::Resolver& resolve_;
    std::vector<CardPoint>& points_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::string error_;
};

double evaluate(const Node& n, const ExpressionScope& scope) {
    // Evaluates child k only when asked, so a branch that is not taken is never computed.
    auto arg = [&](std::size_t k) { return evaluate(*n.args[k], scope); };
    switch (n.kind) {
    case Node::Kind::Number: return n.number;
    case Node::Kind::Name: return scope.values[n.slot];
    case Node::Kind::Point: return scope.cards.output(n.point);
    // Unary "not" gives 1 for 0 and 0 for anything else.
    case Node::Kind::Unary: return n.op == "-" ? -arg(0) : arg(0) == 0;
    case Node::Kind::Binary: {
        // These use C++ short-circuiting, so the right side is skipped when the left decides; both
        // give 1 or 0.
        if (n.op == "and") return arg(0) != 0 && arg(1) != 0;
        if (n.op == "or") return arg(0) != 0 || arg(1) != 0;
        const double a = arg(0), b = arg(1);
        // Dispatch on the first character: "<" and "<=" share '<', "==" is '=' and "!=" is '!'.
        switch (n.op[0]) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        case '/': return b == 0 ? 0 : a / b;  // a plant has no infinities; a formula must not make one
        case '^': return std::pow(a, b);
        case '<': return n.op == "<" ? a < b : a <= b;
        case '>': return n.op == ">" ? a > b : a >= b;
        case '=': return a == b;
        case '!': return a != b;
        }
        return 0;
    }
    case Node::Kind::Call: {
        const std::string& f = n.op;
        // clamp is max(lo, min(hi, x)), so with lo above hi it returns lo, e.g. clamp(5, 3, 1) is
        // 3.
        if (f == "if") return arg(0) != 0 ? arg(1) : arg(2);
        if (f == "min") return std::min(arg(0), arg(1));
        if (f == "max") return std::max(arg(0), arg(1));
        if (f == "clamp") return std::max(arg(1), std::min(arg(2), arg(0)));
        const double x = arg(0);
        if (f == "abs") return std::fabs(x);
        // Non-positive x gives 0 instead of NaN; exp's argument is capped at 700 because exp(700),
        // about 1e304, is still below the largest double.
        if (f == "sqrt") return x > 0 ? std::sqrt(x) : 0;
        if (f == "exp") return std::exp(std::min(x, 700.0));
        if (f == "sin") return std::sin(x);
        if (f == "floor") return std::floor(x);
        // The parser admits only names from Functions, and cos is the one not handled above.
        return std::cos(x);
    }
    }
    return 0;
}

}  // namespace

PlantExpression::PlantExpression() = default;
PlantExpression::~PlantExpression() = default;
PlantExpression::PlantExpression(PlantExpression&&) noexcept = default;
PlantExpression& PlantExpression::operator=(PlantExpression&&) noexcept = default;

// root, points and text are assigned together only after the parser returns a tree, so they always
// describe the same formula.
bool PlantExpression::parse(const std::string& text, const Resolver& resolve, std::string& error) {
    std::vector<CardPoint> points;
    Parser parser(text, resolve, points);
    NodePtr root = parser.parse(error);
    if (!root) return false;
    root_ = std::move(root);
    points_ = std::move(points);
    text_ = text;
    return true;
}

// An expression never parsed evaluates to 0, and so does a NaN or infinity, e.g. from 0^-1 or
// (-1)^0.5.
double PlantExpression::evaluate(const ExpressionScope& scope) const {
    if (!root_) return 0;
    const double value = z7::evaluate(*root_, scope);
    return std::isfinite(value) ? value : 0;
}

}  // namespace z7
