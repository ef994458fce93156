#pragma once
// The simulated controller's memory as the compiled image addresses it: RAM words by TypedAddress
// (integer, float, status bit of a 16-bit word, long integer, string), the constants of the image's
// FLASH, the three fixed system words, and the simulator's scan overrun counter. Values the user forces hold against the program.
#include "app/TypedAddress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace z7 {

struct FlashConstant {
    ValueType type = ValueType::Integer;
    double number = 0;
    std::string text;
};

class ControllerMemory {
public:
    static constexpr std::uint32_t GlobalSP = 0x1000;
    static constexpr std::uint32_t GlobalRTC = 0x1003;
    static constexpr std::uint32_t ArchiveData = 0x1006;
    // The simulator's own system word beside them: scans that overran (an integer).
    static constexpr std::uint32_t ScanOverruns = 0x1009;

    ControllerMemory();

    // Program start: RAM zeroed, strings emptied, constants and forcing dropped.
    void clear();
    void addConstant(std::uint32_t address, FlashConstant constant);
    // The characters a string variable can keep: its RAM up to the next variable. The image
    // does not carry declared lengths; this is the room the compiler gave the string (the
    // length for a BASIC module's output, (length div 4 + 1) x 4 bytes for a module's).
    // Strings without a room keep MaxStringLength characters.
    static constexpr std::size_t MaxStringLength = 254;
    void setStringRoom(std::uint32_t address, std::size_t characters) { rooms_[address] = characters; }
    bool hasConstant(std::uint32_t address) const { return constants_.count(address) != 0; }

    // Reads by the address's own type; an address that holds nothing reads as 0 or "".
    double number(TypedAddress address) const;
    std::string text(TypedAddress address) const;
    bool status(TypedAddress address) const { return number(address) != 0; }

    // Program writes: skipped while the address is forced; constants are never written.
    void setNumber(TypedAddress address, double value);
    void setText(TypedAddress address, const std::string& value);

    // The watch: the value as text, and a poke of text (parsed by the address's type), which
    // also lands on a forced address. False when the text does not fit the type: a number
    // (nan, inf and -inf only into a float, which holds them). A string is cut to its room.
    std::string watchText(TypedAddress address) const;
    bool poke(TypedAddress address, const std::string& value);

    void force(TypedAddress address);
    void release(TypedAddress address);
    bool forced(TypedAddress address) const;

private:
    static std::uint64_t forceKey(TypedAddress address);
    void store(TypedAddress address, double value);
    void storeText(std::uint32_t address, const std::string& text);
    unsigned char byte(std::uint32_t address) const;
    void setByte(std::uint32_t address, unsigned char value);
    std::uint32_t word32(std::uint32_t address) const;
    void setWord32(std::uint32_t address, std::uint32_t value);

    std::vector<unsigned char> ram_;
    std::unordered_map<std::uint32_t, unsigned char> elsewhere_;  // addresses outside the RAM area
    std::unordered_map<std::uint32_t, std::string> strings_;
    std::unordered_map<std::uint32_t, FlashConstant> constants_;
    std::unordered_map<std::uint32_t, std::size_t> rooms_;
    std::unordered_set<std::uint64_t> forced_;
    double system_[4] = {0, 0, 0, 0};
};

// A number as the watch shows it: whole numbers without a point, others with up to 7 digits.
std::string formatNumber(double value);

}  // namespace z7
