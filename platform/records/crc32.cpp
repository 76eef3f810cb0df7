/*
 * Computes CRC-32 a byte at a time from a 256-entry table built at compile time.
 */
#include "platform/records/crc32.h"

#include <array>

namespace kr::records {
namespace {

constexpr std::array<uint32_t, 256> make_table() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr std::array<uint32_t, 256> table = make_table();

}  // namespace

uint32_t crc32(uint32_t crc, const uint8_t* p, size_t n) {
  // The inversion here undoes the one at the return, which lets a finished CRC be continued.
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace kr::records
