/*
 * Parses the decimal numbers that size RAM: size bindings, and the bracketed dimensions and length
 * of a BASIC field. Every value saturates at SizeCeiling instead of wrapping.
 */
#include "compiler/SizeBindings.h"

#include "app/Text.h"

#include <algorithm>
#include <string_view>

namespace z7 {

namespace {

// A whole decimal number of 0 or more, blanks around it and a "+" allowed as parseInt allows them.
bool parseSize(std::string_view text, std::uint64_t& value) {
    const std::string_view t = numberText(text);
    if (t.empty()) return false;
    value = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return false;
        // Each digit is added with a ceiling, so a very long digit string stops at SizeCeiling.
        value = appendDecimalDigit(value, c, SizeCeiling);
    }
    return true;
}

}  // namespace

bool readSizeBinding(const std::string& binding, std::uint64_t fallback, std::uint64_t& value) {
    value = fallback;
    if (binding.empty()) return true;
    std::uint64_t parsed = 0;
    if (!parseSize(binding, parsed)) return false;
    value = parsed;
    return true;
}

// For example, "LEVEL(3,4)" gives 12 elements and length -1, and "MSG$[20]" gives 1 element and
// length 20. Only the first ten dimensions are multiplied, and a dimension of 0 gives 0 elements.
bool readBasicFieldShape(const std::string& name, std::uint64_t& elements, std::int64_t& length) {
    elements = 1;
    length = -1;
    const std::size_t open = name.find('(');
    if (open != std::string::npos) {
        const std::size_t close = name.find(')', open);
        // A missing close bracket fails, and the outputs keep whatever was set before it.
        if (close == std::string::npos) return false;
        const std::vector<std::string> dims = splitFields(std::string_view(name).substr(open + 1, close - open - 1), ',');
        for (std::size_t i = 0; i < dims.size() && i < 10; ++i) {
            std::uint64_t d = 0;
            if (!parseSize(dims[i], d)) return false;
            elements = sizeProduct(elements, d);
        }
    }
    const std::size_t openSquare = name.find('[');
    if (openSquare != std::string::npos) {
        const std::size_t close = name.find(']', openSquare);
        if (close == std::string::npos) return false;
        std::uint64_t parsed = 0;
        if (!parseSize(name.substr(openSquare + 1, close - openSquare - 1), parsed)) return false;
        length = static_cast<std::int64_t>(parsed);
    }
    return true;
}

}  // namespace z7
