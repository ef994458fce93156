// The BASIC modules' code items as the controller runs them: a numeric accumulator (integer or
// float), a string accumulator, a stack of saved left operands for each, the right operand moved
// aside, and the comparison result that the condition codes turn into 1 or 0. Integer AND, OR
// work on bits; NOT of either type and float AND, OR are logical (status values are 0 and 1).
// Float-to-integer conversion truncates; INT rounds down; RND(X) is uniform in [0, X).
#include "sim/ControllerModel.h"

#include "app/Text.h"

#include <cmath>
#include <limits>

namespace z7 {

namespace {

// Bounds on the GOSUB return stack and on each operand stack; going past either stops the run with
// a fault instead of growing without limit.
constexpr std::size_t MaxGosubDepth = 64;
constexpr std::size_t MaxOperandDepth = 256;

// An accumulator value: isFloat picks which of i or f holds it, and the other field is ignored.
struct Number {
    bool isFloat = false;
    std::int32_t i = 0;
    double f = 0;
    double asFloat() const { return isFloat ? f : i; }
    // Float to integer truncates toward zero and saturates, and NaN or infinity gives 0: 2.9 gives
    // 2, -2.9 gives -2, 3e9 gives 2147483647.
    std::int32_t asInt() const {
        if (!isFloat) return i;
        if (!std::isfinite(f)) return 0;
        const double t = std::trunc(f);
        if (t >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
        if (t <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(t);
    }
    // Wraps the 64-bit value to 32 bits modulo 2^32, so 2147483647 + 1 computed in 64 bits becomes
    // -2147483648.
    static Number ofInt(std::int64_t v) { return {false, static_cast<std::int32_t>(static_cast<std::uint32_t>(v)), 0}; }
    static Number ofFloat(double v) { return {true, 0, v}; }
};

}  // namespace

void ControllerModel::runBasic(BasicModuleRecord& module) {
    // module.block indexes blocks_; an index past the end means the module has no code loaded.
    if (module.block >= blocks_.size()) {
        module.fault = BasicFault::BadCode;
        log("BASIC module at " + hexUpper(module.address) + " has no code");
        return;
    }
    const BasicCodeBlock& block = blocks_[module.block];
    const std::vector<std::uint32_t>& code = block.words;
    // Jump targets are byte addresses; the first code word sits 4 bytes past the block's address,
    // so word k is at codeBase + 4k.
    const std::uint32_t codeBase = block.address + 4;
    std::size_t pc = 0;
    // The module must point at the start of the same block it indexes; a mismatch is refused
    // without running or logging.
    if (module.codeAddress != block.address) {
        module.fault = BasicFault::BadCode;
        return;
    }

    Number acc, right;
    std::string text, rightText;
    std::vector<Number> saved;
    std::vector<std::string> savedText;
    std::vector<std::size_t> returns;
    int compared = 0;
    std::int32_t argument1 = 0, argument2 = 0;

    // The first fault ends the run after the item that met it; what that item still does
    // touches no memory.
    BasicFault failed = BasicFault::None;
    auto fault = [&](BasicFault f) {
        if (failed == BasicFault::None) failed = f;
    };
    // Reading past the last word faults and yields 0, which as an op code would be BadCode, but
    // the first fault is kept, so running off the end without END reports JumpOutsideCode.
    auto next = [&]() -> std::uint32_t {
        if (pc >= code.size()) {
            fault(BasicFault::JumpOutsideCode);
            return 0;
        }
        return code[pc++];
    };
    // Address 0 is what location returns for a bad word, so a failed lookup writes nothing.
    auto store = [&](TypedAddress address, double value) {
        if (failed == BasicFault::None && address != 0) memory_.setNumber(address, value);
    };
    // A location: an input or output slot, or a local in the shared BASIC RAM.
    auto location = [&](std::uint32_t typeBits) -> TypedAddress {
        // A word below the parameter count picks one of the module's own typed slots; a word
        // inside the BASIC RAM range is a local, given its type by the bits ORed in.
        const std::uint32_t w = next();
        if (w < module.parameters.size()) return module.parameters[w];
        if (w >= RamBase && w <= RamLast) return w | typeBits;
        fault(BasicFault::BadCode);
        return 0;
    };
    auto jumpTarget = [&]() -> std::size_t {
        const std::uint32_t target = next();
        // With block.address 0x1000, codeBase is 0x1004 and target 0x100C is word 2; a target
        // below codeBase, off a word boundary or past the end faults and leaves pc just after the
        // target word.
        if (target < codeBase || (target - codeBase) % 4 != 0 || (target - codeBase) / 4 >= code.size()) {
            fault(BasicFault::JumpOutsideCode);
            return pc;
        }
        return (target - codeBase) / 4;
    };
    // A full stack faults and drops the value instead of pushing it.
    auto push = [&](auto& stack, const auto& value) {
        if (stack.size() >= MaxOperandDepth) fault(BasicFault::BadCode);
        else stack.push_back(value);
    };
    auto pop = [&](auto& stack) {
        // An empty stack faults and yields a value-initialized element: an integer 0 for numbers,
        // an empty string for text.
        typename std::decay_t<decltype(stack)>::value_type value{};
        if (stack.empty()) {
            fault(BasicFault::BadCode);
            return value;
        }
        value = stack.back();
        stack.pop_back();
        return value;
    };
    // Non-finite results fault but still land in acc; the items below turn out-of-domain inputs
    // into NaN so that they fault here, such as LOG of 0 or SQR of -1.
    auto math = [&](double v) {
        if (!std::isfinite(v)) fault(BasicFault::MathDomain);
        acc = Number::ofFloat(v);
    };
    // Keeps only the sign of the difference, which the condition-code items 3 to 8 then read.
    auto compare = [&](double d) { compared = d < 0 ? -1 : d > 0 ? 1 : 0; };

    // StepLimit bounds the items run per call, so a loop that never reaches END stops as Runaway.
    for (long steps = 0; failed == BasicFault::None; ++steps) {
        if (steps >= StepLimit) {
            fault(BasicFault::Runaway);
            break;
        }
        const std::uint32_t op = next();
        switch (op) {
        case 1: store(location(FloatTypeBits), acc.asFloat()); break;
        case 2: acc = Number::ofFloat(memory_.number(location(FloatTypeBits))); break;
        // Each condition code yields integer 1 or 0 from the sign of the last comparison; compared
        // starts at 0, so before any comparison items 3, 7 and 8 give 1.
        case 3: acc = Number::ofInt(compared == 0); break;
        case 4: acc = Number::ofInt(compared != 0); break;
        case 5: acc = Number::ofInt(compared < 0); break;
        case 6: acc = Number::ofInt(compared > 0); break;
        case 7: acc = Number::ofInt(compared <= 0); break;
        case 8: acc = Number::ofInt(compared >= 0); break;
        // The two op codes in each of these pairs behave the same.
        case 9: case 41: push(saved, acc); break;
        case 10: case 42: right = acc; break;
        case 11: case 43: acc = pop(saved); break;
        case 13: acc = Number::ofFloat(-acc.asFloat()); break;
        case 14: acc = Number::ofFloat(acc.asFloat() + right.asFloat()); break;
        case 15: acc = Number::ofFloat(acc.asFloat() - right.asFloat()); break;
        // Float OR and AND (19) give 1.0 or 0.0 by whether either, or both, operands are nonzero,
        // not by bits.
        case 16: acc = Number::ofFloat(acc.asFloat() != 0 || right.asFloat() != 0); break;
        case 17: acc = Number::ofFloat(acc.asFloat() * right.asFloat()); break;
        case 18:
            // On a zero divisor acc keeps the dividend.
            if (right.asFloat() == 0) fault(BasicFault::DivisionByZero);
            else acc = Number::ofFloat(acc.asFloat() / right.asFloat());
            break;
        case 19: acc = Number::ofFloat(acc.asFloat() != 0 && right.asFloat() != 0); break;
        // Reads the address word as given, without the parameter and RAM range check that location
        // makes.
        case 20: acc = Number::ofFloat(memory_.number(next())); break;
        case 21: acc = Number::ofFloat(acc.asFloat() == 0); break;
        // END returns at once and leaves module.fault untouched.
        case 22: return;  // END
        case 23: acc = Number::ofFloat(std::fabs(acc.asFloat())); break;
        case 24: math(std::cos(acc.asFloat())); break;
        case 25: math(std::sin(acc.asFloat())); break;
        case 26: math(std::tan(acc.asFloat())); break;
        case 27: math(std::fabs(acc.asFloat()) > 1 ? NAN : std::acos(acc.asFloat())); break;
        case 28: math(std::fabs(acc.asFloat()) > 1 ? NAN : std::asin(acc.asFloat())); break;
        case 29: math(std::atan(acc.asFloat())); break;
        case 30: math(acc.asFloat() <= 0 ? NAN : std::log10(acc.asFloat())); break;
        case 31: math(acc.asFloat() <= 0 ? NAN : std::log(acc.asFloat())); break;
        case 32: math(std::exp(acc.asFloat())); break;
        case 33: math(std::floor(acc.asFloat())); break;
        case 34:
            // A linear congruential step on the member random_; bits 8 and up, masked to 24 bits
            // and divided by 2^24, give a fraction in [0, 1) that scales acc.
            random_ = random_ * 1103515245u + 12345u;
            acc = Number::ofFloat(acc.asFloat() * ((random_ >> 8) & 0xFFFFFF) / 16777216.0);
            break;
        case 35: math(acc.asFloat() < 0 ? NAN : std::sqrt(acc.asFloat())); break;
        case 37: pc = jumpTarget(); break;
        case 38:
            // The call's jump follows: return to the item after its target word.
            if (returns.size() >= MaxGosubDepth) fault(BasicFault::GosubTooDeep);
            else returns.push_back(pc + 2);
            break;
        case 39:
            if (returns.empty()) {
                fault(BasicFault::ReturnWithoutGosub);
            } else {
                pc = returns.back();
                returns.pop_back();
            }
            break;
        // Integer store: the value is truncated and saturated by asInt before it is stored as a
        // number.
        case 40: store(location(0), acc.asInt()); break;
        // Negation and the sums below are done in 64 bits and wrapped by ofInt, so -(-2147483648)
        // stays -2147483648.
        case 44: acc = Number::ofInt(-std::int64_t{acc.asInt()}); break;
        case 45: acc = Number::ofInt(std::int64_t{acc.asInt()} + right.asInt()); break;
        case 46: {
            // The sign comes from the unwrapped 64-bit difference, so -2147483648 - 1 compares as
            // less although acc wraps to 2147483647.
            const std::int64_t d = std::int64_t{acc.asInt()} - right.asInt();
            compare(static_cast<double>(d));
            acc = Number::ofInt(d);
            break;
        }
        case 47: acc = Number::ofInt(acc.asInt() | right.asInt()); break;
        case 48: acc = Number::ofInt(std::int64_t{acc.asInt()} * right.asInt()); break;
        case 49:
            if (right.asInt() == 0) fault(BasicFault::DivisionByZero);
            else acc = Number::ofInt(right.asInt() == -1 ? -std::int64_t{acc.asInt()} : acc.asInt() / right.asInt());
            break;
        case 50: acc = Number::ofInt(acc.asInt() & right.asInt()); break;
        case 51: acc = Number::ofInt(static_cast<std::int64_t>(memory_.number(next()))); break;
        // Unlike 51, this reads through location and converts via asInt, so a stored 3.7 gives 3
        // and out-of-range values saturate.
        case 52: acc = Number::ofInt(Number::ofFloat(memory_.number(location(0))).asInt()); break;
        case 53: acc = Number::ofInt(acc.asInt() == 0); break;
        case 61: acc = Number::ofInt(acc.asInt()); break;
        case 62: acc = Number::ofFloat(acc.asFloat()); break;
        case 63: {
            // The target word is consumed whether or not the jump is taken, so a nonzero acc goes
            // on with the item after it.
            const std::size_t target = jumpTarget();
            if (acc.asFloat() == 0) pc = target;
            break;
        }
        case 64: {
            const TypedAddress at = location(StringTypeBits);
            // Skipped after a fault or a bad location, as store is.
            if (failed == BasicFault::None && at != 0) memory_.setText(at, text);
            break;
        }
        case 65: text = memory_.text(next()); break;
        case 66: text = memory_.text(location(StringTypeBits)); break;
        // ASC of an empty string gives 0; otherwise the first byte as 0 to 255.
        case 67: acc = Number::ofInt(text.empty() ? 0 : static_cast<unsigned char>(text[0])); break;
        // CHR keeps only the low byte: 321 gives character 65.
        case 68: text = std::string(1, static_cast<char>(acc.asInt() & 0xFF)); break;
        case 69: acc = Number::ofInt(static_cast<std::int64_t>(text.size())); break;
        // Floats go through formatNumber, integers through plain decimal.
        case 70: text = acc.isFloat ? formatNumber(acc.f) : std::to_string(acc.i); break;
        case 71: {
            char* end = nullptr;
            // Text with no leading number gives 0, and so does overflow to infinity.
            const double v = std::strtod(text.c_str(), &end);
            acc = Number::ofFloat(std::isfinite(v) ? v : 0);
            break;
        }
        case 72: argument1 = acc.asInt(); break;
        // LEFT keeps argument1 characters; a negative count gives empty text and a count past the
        // end keeps all.
        case 73: text = text.substr(0, static_cast<std::size_t>(std::max(0, argument1))); break;
        case 74: {
            // RIGHT: with "ABCDE" and argument1 2, n is 2 and the result is "DE"; a count past the
            // length keeps all.
            const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(0, argument1)));
            text = text.substr(text.size() - n);
            break;
        }
        case 75: argument2 = acc.asInt(); break;
        case 76: {
            // MID counts from 1, a start below 1 taken as 1: with "ABCDE", argument1 3 and
            // argument2 2 give "CD"; a start past the end gives empty text.
            const std::size_t start = static_cast<std::size_t>(std::max(1, argument1) - 1);
            text = start >= text.size() ? std::string() : text.substr(start, static_cast<std::size_t>(std::max(0, argument2)));
            break;
        }
        case 77: push(savedText, text); break;
        case 78: rightText = text; break;
        case 79: text = pop(savedText); break;
        case 80: text += rightText; break;
        // String comparison sets the same sign as the numeric ones, comparing character by
        // character.
        case 88: compare(text.compare(rightText)); break;
        case 89: right = Number::ofFloat(acc.asFloat()); break;
        // Compares floats through their difference, after 89 has moved acc aside as a float.
        case 90: compare(acc.asFloat() - right.asFloat()); break;
        default: fault(BasicFault::BadCode);
        }
    }
    // A run that ended with a fault marks the module and logs the reason.
    if (failed == BasicFault::None) return;
    module.fault = failed;
    log("BASIC module at " + hexUpper(module.address) + " stopped: " + basicFaultText(failed));
}

}  // namespace z7
