/*
 * Holds the simulated controller's memory: a zeroed byte vector for the RAM span, a sparse byte
 * map for every other address, a string map keyed by address, the FLASH constants, four system
 * values and a set of forced keys. Every read checks constants first, then the system words, then
 * decodes RAM big-endian by the address's type. Program writes go through setNumber and setText,
 * which skip forced addresses; poke skips the forcing check. All paths into store refuse constant
 * addresses, and all strings are cut to their room in storeText.
 */
#include "sim/ControllerMemory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace z7 {

namespace {

// byte() and setByte() treat every address in this span as RAM; anything past it falls through to
// elsewhere_.
constexpr std::size_t RamBytes = RamLast - RamBase + 4;  // room for the word at the last address

// Leading whitespace is accepted by strtod, but only spaces may follow the number: "3.5 " parses,
// while "3.5x" and "" fail. nan and inf pass only when nonFinite is set.
bool parseNumber(const std::string& text, double& value, bool nonFinite = false) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    while (end && *end == ' ') ++end;
    return end && *end == '\0' && (nonFinite || std::isfinite(value));
}

// Truncates toward zero and saturates: 3.9 gives 3, -3.9 gives -3, 3e9 gives INT32_MAX, and a
// non-finite value gives 0.
std::int32_t toInt32(double value) {
    if (!std::isfinite(value)) return 0;
    const double rounded = std::trunc(value);
    if (rounded >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (rounded <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

// The four system words live in system_, not in RAM bytes, whatever type the TypedAddress carries.
int systemIndex(std::uint32_t address) {
    switch (address) {
    case ControllerMemory::GlobalSP: return 0;
    case ControllerMemory::GlobalRTC: return 1;
    case ControllerMemory::ArchiveData: return 2;
    case ControllerMemory::ScanOverruns: return 3;
    default: return -1;
    }
}

}  // namespace

// Whole finite values below 1e15 print without a point (-0 prints as "0"); everything else uses
// %.7g, so 2.5 gives "2.5" and 1e20 gives "1e+20".
std::string formatNumber(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return std::strcmp(buffer, "-0") == 0 ? "0" : buffer;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

ControllerMemory::ControllerMemory() : ram_(RamBytes, 0) {}

// Room sizes are dropped too, so measureStringRooms has to run again after each clear.
void ControllerMemory::clear() {
    std::fill(ram_.begin(), ram_.end(), 0);
    strings_.clear();
    elsewhere_.clear();
    constants_.clear();
    rooms_.clear();
    forced_.clear();
    for (double& s : system_) s = 0;
}

// A second constant at the same address replaces the first.
void ControllerMemory::addConstant(std::uint32_t address, FlashConstant constant) { constants_[address] = std::move(constant); }

// The unsigned difference keeps the range check from overflowing; an address never written outside
// RAM reads as 0.
unsigned char ControllerMemory::byte(std::uint32_t address) const {
    if (address >= RamBase && address - RamBase < ram_.size()) return ram_[address - RamBase];
    const auto at = elsewhere_.find(address);
    return at == elsewhere_.end() ? 0 : at->second;
}

void ControllerMemory::setByte(std::uint32_t address, unsigned char value) {
    if (address >= RamBase && address - RamBase < ram_.size()) ram_[address - RamBase] = value;
    else elsewhere_[address] = value;
}

// Big-endian: bytes 12 34 56 78 give 0x12345678.
std::uint32_t ControllerMemory::word32(std::uint32_t address) const {
    return (std::uint32_t{byte(address)} << 24) | (std::uint32_t{byte(address + 1)} << 16) |
           (std::uint32_t{byte(address + 2)} << 8) | byte(address + 3);
}

void ControllerMemory::setWord32(std::uint32_t address, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) setByte(address + static_cast<std::uint32_t>(k), static_cast<unsigned char>(value >> (24 - 8 * k)));
}

// Lookup order is constant, then system word, then RAM by type. A string constant read as a number
// parses its text, and unparsable text gives 0. A status reads one bit of the big-endian 16-bit
// word at the address: bytes 01 00 with bit 8 give 1. Integer and long words are read as signed
// 32-bit values.
double ControllerMemory::number(TypedAddress typed) const {
    const std::uint32_t address = addressOf(typed);
    const ValueType type = valueTypeOf(typed);
    if (const auto at = constants_.find(address); at != constants_.end()) {
        if (at->second.type != ValueType::String) return at->second.number;
        double value = 0;
        return parseNumber(at->second.text, value) ? value : 0;
    }
    if (const int s = systemIndex(address); s >= 0) return system_[s];
    {
        switch (type) {
        case ValueType::Float: {
            const std::uint32_t bits = word32(address);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        case ValueType::Status: {
            const unsigned word = (unsigned{byte(address)} << 8) | byte(address + 1);
            return (word >> statusBitOf(typed)) & 1u;
        }
        case ValueType::String: {
            const auto at = strings_.find(address);
            double value = 0;
            return at != strings_.end() && parseNumber(at->second, value) ? value : 0;
        }
        default: return static_cast<std::int32_t>(word32(address));
        }
    }
}

// For a string address, a stored string wins over a constant. Other types show a string constant's
// raw text and otherwise the formatted number.
std::string ControllerMemory::text(TypedAddress typed) const {
    const std::uint32_t address = addressOf(typed);
    if (valueTypeOf(typed) == ValueType::String) {
        if (const auto at = strings_.find(address); at != strings_.end()) return at->second;
        if (const auto at = constants_.find(address); at != constants_.end())
            return at->second.type == ValueType::String ? at->second.text : formatNumber(at->second.number);
        return {};
    }
    if (const auto at = constants_.find(address); at != constants_.end() && at->second.type == ValueType::String)
        return at->second.text;
    return formatNumber(number(typed));
}

// The float case narrows to single precision. The status case rewrites both bytes of the word and
// keeps its other 15 bits. A string address stores the number's formatted text, and the default
// case stores the value saturated by toInt32.
void ControllerMemory::store(TypedAddress typed, double value) {
    const std::uint32_t address = addressOf(typed);
    if (constants_.count(address)) return;
    if (const int s = systemIndex(address); s >= 0) {
        system_[s] = value;
        return;
    }
    switch (valueTypeOf(typed)) {
    case ValueType::Float: {
        const float f = static_cast<float>(value);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        setWord32(address, bits);
        break;
    }
    case ValueType::Status: {
        unsigned word = (unsigned{byte(address)} << 8) | byte(address + 1);
        const unsigned mask = 1u << statusBitOf(typed);
        word = value != 0 ? (word | mask) : (word & ~mask);
        setByte(address, static_cast<unsigned char>(word >> 8));
        setByte(address + 1, static_cast<unsigned char>(word));
        break;
    }
    case ValueType::String: storeText(address, formatNumber(value)); break;
    default: setWord32(address, static_cast<std::uint32_t>(toInt32(value))); break;
    }
}

void ControllerMemory::setNumber(TypedAddress address, double value) {
    // Checking forced_.empty() first avoids computing a key when nothing is forced.
    if (!forced_.empty() && forced(address)) return;
    store(address, value);
}

void ControllerMemory::setText(TypedAddress typed, const std::string& value) {
    if (!forced_.empty() && forced(typed)) return;
    const std::uint32_t address = addressOf(typed);
    if (valueTypeOf(typed) == ValueType::String) {
        if (!constants_.count(address)) storeText(address, value);
        return;
    }
    double number = 0;
    // Text that does not parse stores 0.
    store(typed, parseNumber(value, number) ? number : 0);
}

std::string ControllerMemory::watchText(TypedAddress address) const { return text(address); }

// Constant addresses, and a string into a system word, fail without any change; a failed parse
// also leaves memory untouched.
bool ControllerMemory::poke(TypedAddress typed, const std::string& value) {
    const std::uint32_t address = addressOf(typed);
    if (constants_.count(address)) return false;
    if (valueTypeOf(typed) == ValueType::String) {
        if (systemIndex(address) >= 0) return false;
        storeText(address, value);
        return true;
    }
    double number = 0;
    // nan and inf are admitted only into a float RAM word, never into a system word.
    if (!parseNumber(value, number, valueTypeOf(typed) == ValueType::Float && systemIndex(address) < 0)) return false;
    store(typed, number);
    return true;
}

void ControllerMemory::storeText(std::uint32_t address, const std::string& text) {
    const auto room = rooms_.find(address);
    // The cut counts bytes; strings without a room keep MaxStringLength.
    strings_[address] = text.substr(0, room == rooms_.end() ? MaxStringLength : room->second);
}

// The address goes above the low byte and the bit goes in it offset by one, so bit 0 stays
// distinct from a whole address. For example, status bit 3 at 0x2000 gives 0x200004, while an
// integer at 0x2000 gives 0x200000.
std::uint64_t ControllerMemory::forceKey(TypedAddress typed) {
    // Status bits of one word are forced one by one; other types by their address alone.
    const std::uint64_t bit = valueTypeOf(typed) == ValueType::Status ? statusBitOf(typed) + 1 : 0;
    return (std::uint64_t{addressOf(typed)} << 8) | bit;
}

// Set semantics make repeated force or release calls harmless.
void ControllerMemory::force(TypedAddress address) { forced_.insert(forceKey(address)); }
void ControllerMemory::release(TypedAddress address) { forced_.erase(forceKey(address)); }
bool ControllerMemory::forced(TypedAddress address) const { return forced_.count(forceKey(address)) != 0; }

}  // namespace z7
