/*
 * Stores values byte by byte with shifts, lowest byte first, so the result is the same on every
 * host; reads take a plain memory copy where the host's order already matches. The vector forms go
 * through bounds checks, while the pointer forms check nothing and rely on the caller.
 */
#include "platform/records/le_codec.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace kr::le {
namespace {

// Whether byte i of a field at off lies in the buffer (off + i may not wrap around).
bool inside(const std::vector<uint8_t>& b, size_t off, size_t i) {
  // The first test keeps the subtraction from wrapping: with 10 bytes and off 8, i may be 0 or 1.
  return off < b.size() && i < b.size() - off;
}

// Each byte is checked on its own, so a field across the end is written in part.
void put_bytes(std::vector<uint8_t>& b, size_t off, uint64_t v, size_t width) {
  for (size_t i = 0; i < width; ++i)
    if (inside(b, off, i)) b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t get_bytes(const std::vector<uint8_t>& b, size_t off, size_t width) {
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // The whole field in the buffer: one load, as every field of every record of a file
    // is read.
    if (off < b.size() && width <= b.size() - off) {
      // v starts at 0 and its low bytes come first in memory, so a width below 8 leaves the high
      // bytes 0.
      std::memcpy(&v, b.data() + off, width);
      return v;
    }
  }
  // Bytes past the end count as 0: a 4-byte field of which only 34 12 remain reads as 0x1234.
  for (size_t i = 0; i < width; ++i)
    if (inside(b, off, i)) v |= static_cast<uint64_t>(b[off + i]) << (8 * i);
  return v;
}

}  // namespace

void put_i16(std::vector<uint8_t>& b, size_t off, int16_t v) {
  put_bytes(b, off, static_cast<uint16_t>(v), 2);
}
void put_i32(std::vector<uint8_t>& b, size_t off, int32_t v) {
  put_bytes(b, off, static_cast<uint32_t>(v), 4);
}
void put_u8(std::vector<uint8_t>& b, size_t off, uint8_t v) {
  put_bytes(b, off, v, 1);
}
void put_f64(std::vector<uint8_t>& b, size_t off, double v) {
  put_bytes(b, off, std::bit_cast<uint64_t>(v), 8);
}

// Longer text is cut and shorter text padded, so an empty s blanks the whole field.
void put_text(std::vector<uint8_t>& b, size_t off, size_t width, std::string_view s) {
  for (size_t i = 0; i < width; ++i)
    if (inside(b, off, i)) b[off + i] = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
}

namespace {
// Copying lets p be unaligned, and the unsigned type keeps the shifts clear of the sign bit.
template <class T>
T load(const uint8_t* p) {
  std::make_unsigned_t<T> v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    for (size_t i = 0; i < sizeof v; ++i) v |= static_cast<decltype(v)>(p[i]) << (8 * i);
  }
  return static_cast<T>(v);
}
}  // namespace

int16_t i16(const uint8_t* p) {
  return load<int16_t>(p);
}
int32_t i32(const uint8_t* p) {
  return load<int32_t>(p);
}
double f64(const uint8_t* p) {
  return std::bit_cast<double>(load<int64_t>(p));
}

int16_t i16(const std::vector<uint8_t>& b, size_t off) {
  // Narrowing brings the sign back: FF FF arrives as 65535 and becomes -1.
  return static_cast<int16_t>(static_cast<uint16_t>(get_bytes(b, off, 2)));
}
int32_t i32(const std::vector<uint8_t>& b, size_t off) {
  return static_cast<int32_t>(static_cast<uint32_t>(get_bytes(b, off, 4)));
}
uint8_t u8(const std::vector<uint8_t>& b, size_t off) {
  return static_cast<uint8_t>(get_bytes(b, off, 1));
}
double f64(const std::vector<uint8_t>& b, size_t off) {
  return std::bit_cast<double>(get_bytes(b, off, 8));
}

// The result is width characters long even off the buffer; trailing blanks are kept.
std::string text(const std::vector<uint8_t>& b, size_t off, size_t width) {
  std::string s(width, ' ');
  for (size_t i = 0; i < width; ++i)
    if (inside(b, off, i)) s[i] = static_cast<char>(b[off + i]);
  return s;
}

}  // namespace kr::le
