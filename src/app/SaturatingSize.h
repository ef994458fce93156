#pragma once
// Size arithmetic for numbers typed by the user: it stops at a ceiling instead of wrapping, so an
// absurd dimension reads as "too large" rather than as a small wrong size.
#include <algorithm>
#include <cstdint>

namespace z7 {

inline std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b, std::uint64_t ceiling) {
    if (a == 0 || b == 0) return 0;
    return a > ceiling / b ? ceiling : std::min(a * b, ceiling);
}

// value * 10 + digit, held at the ceiling.
inline std::uint64_t appendDecimalDigit(std::uint64_t value, char digit, std::uint64_t ceiling) {
    return saturatingProduct(value, 10, ceiling) + static_cast<std::uint64_t>(digit - '0') >= ceiling
               ? ceiling
               : value * 10 + static_cast<std::uint64_t>(digit - '0');
}

}  // namespace z7
