// The PC's sixteen colours against the terminal's: the PC orders them blue, green, cyan, red
// where ANSI has red, green, yellow, blue, so the two numberings are a fixed permutation.
#pragma once

#include <array>
#include <cstdint>

namespace kr::ansi {

// The ANSI colour index (0..15) that shows a PC colour (0..15). Brown shows as ANSI yellow.
constexpr std::array<uint8_t, 16> of_pc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The PC colour an ANSI colour index (0..15) shows.
constexpr uint8_t to_pc(uint8_t ansi) {
  for (uint8_t pc = 0; pc < 16; ++pc)
    if (of_pc[pc] == (ansi & 0x0F)) return pc;
  return 0;
}

}  // namespace kr::ansi
