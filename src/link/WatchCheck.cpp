#include "link/WatchCheck.h"

#include "app/Text.h"
#include "app/TypedAddress.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace z7 {

namespace {

// The whole text as a decimal number, or nothing (blanks, trailing characters, hexadecimal,
// and the spellings of infinity and nan are not numbers here).
std::optional<double> decimalNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
            return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    if (errno == ERANGE && std::isinf(value)) return std::numeric_limits<double>::infinity();
    return value;
}

std::string refused(const std::string& name, const std::string& holds, const std::string& text) {
    const std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
    return name + " holds " + holds + ": \"" + shown + "\" was not sent.";
}

}  // namespace

std::string watchNameRefusal(const std::string& name, const std::string& address) {
    // A TypedAddress text has at least six digits; anything shorter is not a RAM address.
    if (address.size() > 5) return {};
    return name + " has no RAM address in the last compile: it is not watched.";
}

std::string pokeRefusal(const std::string& name, const std::string& address, const std::string& text,
                        std::optional<std::uint64_t> stringLength) {
    if (const std::string why = watchNameRefusal(name, address); !why.empty()) return why;
    switch (valueTypeOf(readHexField(address))) {
    case ValueType::String: {
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            // A carriage return would end the command early and the rest would go out as one of its own.
            if (u < 0x20 || u == 0x7F)
                return name + " holds text without control characters (carriage return, line feed, escape...): the text was not sent.";
        }
        const std::uint64_t most = stringLength.value_or(MaxPokeText);
        if (text.size() > most)
            return name + " holds at most " + std::to_string(most) + " characters: a text of " +
                   std::to_string(text.size()) + " was not sent.";
        return {};
    }
    case ValueType::Float: {
        const auto value = decimalNumber(text);
        // The controller keeps a float in 32 bits.
        if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max())
            return refused(name, "a number from -3.4E38 to 3.4E38", text);
        return {};
    }
    case ValueType::Status: {
        if (text != "0" && text != "1") return refused(name, "a status, 0 or 1", text);
        return {};
    }
    case ValueType::Integer:
    case ValueType::LongInteger:
    default: {
        std::int32_t value = 0;
        if (!parseInt(text, value)) return refused(name, "a whole number from -2147483648 to 2147483647", text);
        return {};
    }
    }
}

}  // namespace z7
