#pragma once
// How much controller memory a project may fill: the status bar, the size checks of the lists and
// the compiler all measure against these.
#include <cstdint>

namespace z7 {

constexpr std::uint32_t RamSize = 0x31000;    // 200704 bytes of RAM
constexpr std::uint32_t FlashSize = 0x40000;  // 262144 bytes of FLASH for the image

}  // namespace z7
