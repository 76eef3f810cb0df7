/*
 * Converts between a Header and its 48 bytes on disk, with every number little-endian whatever the
 * machine. Encoding fills the fields first and closes with a checksum over them; decoding tests
 * magic, length, checksum and version in that order and only then hands out fields. The path
 * helper names the companion files after their data file.
 */
#include "platform/records/record_header.h"

#include <cstring>

#include "platform/records/crc32.h"

namespace kr::records {
namespace {

const char* magic(FileKind kind) {
  switch (kind) {
    case FileKind::key:
      return "KRVK";
    case FileKind::memo:
      return "KRVM";
    case FileKind::data:
      break;
  }
  return "KRVD";
}

void put(HeaderBytes& b, size_t off, uint64_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get(const uint8_t* p, size_t off, size_t width) {
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(p[off + i]) << (8 * i);
  return v;
}

// The checksum sits in bytes 44..47 and covers 0..43, so encode_header must put it after
// everything else.
constexpr size_t crc_offset = header_length - 4;

}  // namespace

std::string stored_type(std::string_view type) {
  std::string t(type.substr(0, 8));
  t.resize(8, ' ');
  return t;
}

HeaderBytes encode_header(const Header& h) {
  HeaderBytes b{};
  std::memcpy(b.data(), magic(h.kind), 4);
  put(b, 4, format_version, 2);
  put(b, 6, header_length, 2);
  std::string t = stored_type(h.type);
  std::memcpy(b.data() + 8, t.data(), 8);
  put(b, 16, h.record_length, 4);
  put(b, 20, h.memo_length, 4);
  put(b, 24, h.key_offset, 4);
  put(b, 28, h.key_width, 2);
  // 30..31 reserved, zero
  put(b, 32, h.entries, 4);
  put(b, 36, h.entries_crc, 4);
  // 40..43 reserved, zero
  put(b, crc_offset, crc32(0, b.data(), crc_offset), 4);
  return b;
}

// An empty file is foreign; one cut to 20 bytes behind the right magic is damaged. The version is
// believed only once the checksum holds, and out stays untouched unless the result is ok.
HeaderCheck decode_header(FileKind kind, const uint8_t* p, size_t n, Header& out) {
  if (n < 4 || std::memcmp(p, magic(kind), 4) != 0) return HeaderCheck::foreign;
  if (n < header_length) return HeaderCheck::damaged;
  if (get(p, crc_offset, 4) != crc32(0, p, crc_offset)) return HeaderCheck::damaged;
  if (get(p, 4, 2) > format_version) return HeaderCheck::newer;
  if (get(p, 4, 2) != format_version || get(p, 6, 2) != header_length) return HeaderCheck::damaged;
  out.kind = kind;
  out.type.assign(reinterpret_cast<const char*>(p) + 8, 8);
  out.record_length = get(p, 16, 4);
  out.memo_length = get(p, 20, 4);
  out.key_offset = get(p, 24, 4);
  out.key_width = static_cast<uint16_t>(get(p, 28, 2));
  out.entries = get(p, 32, 4);
  out.entries_crc = get(p, 36, 4);
  return HeaderCheck::ok;
}

std::string companion_path(const std::string& data_path, std::string_view ext) {
  size_t slash = data_path.find_last_of('/');
  size_t base = slash == std::string::npos ? 0 : slash + 1;
  // A dot counts only past the first character of the file name: "a.b/data" gives "a.b/data.k01",
  // and ".dat" gives ".dat.k01".
  size_t dot = data_path.find_last_of('.');
  std::string stem = dot != std::string::npos && dot > base ? data_path.substr(0, dot) : data_path;
  return stem + "." + std::string(ext);
}

}  // namespace kr::records
