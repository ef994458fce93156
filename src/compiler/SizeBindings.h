#pragma once
// Reading the numbers that size RAM blocks: array counts, string lengths and BASIC field dimensions.
#include "app/SaturatingSize.h"

#include <cstdint>
#include <string>

namespace z7 {

constexpr std::uint64_t DefaultArrayCount = 10;
constexpr std::uint64_t DefaultStringLength = 40;

// Sizes are counted in 64 bits and stop growing here, far above any RAM, so that no product of
// sizes wraps; a block that large is then refused by the allocator like any block that does not fit.
constexpr std::uint64_t SizeCeiling = std::uint64_t {1} << 40;

inline std::uint64_t sizeProduct(std::uint64_t a, std::uint64_t b) { return saturatingProduct(a, b, SizeCeiling); }

// A size handed to the allocator, which takes 32 bits: anything larger cannot fit anyway.
inline std::uint32_t allocationSize(std::uint64_t size) {
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
}

// The value of a size binding: fallback when empty; false when it is not a whole decimal number
// of 0 or more (value is then the fallback). Values above SizeCeiling read as SizeCeiling.
bool readSizeBinding(const std::string& binding, std::uint64_t fallback, std::uint64_t& value);

// Bytes of a string of length characters: (length div 4 + 1) times 4.
inline std::uint64_t stringElementSize(std::uint64_t length) { return sizeProduct(length / 4 + 1, 4); }

// A BASIC parameter field without its letter ("LEVEL(3,4)", "MSG$[20]"): the product of up to ten
// dimensions in round brackets (1 without) and the length in square brackets (-1 without). False
// when a dimension or length is not a whole decimal number.
bool readBasicFieldShape(const std::string& name, std::uint64_t& elements, std::int64_t& length);

}  // namespace z7
