// The 48-byte header that starts every data, key and memo file (docs/file-formats.md).
// Data, key and memo files share the layout and differ in their magic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kr::records {

constexpr size_t header_length = 48;
constexpr uint16_t format_version = 1;
constexpr size_t key_entry_length = 8;  // key value (4) + record number (4)

enum class FileKind { data, key, memo };

struct Header {
  FileKind kind = FileKind::data;
  std::string type;  // blank-padded to 8 on disk
  uint32_t record_length = 0;
  uint32_t memo_length = 0;
  uint32_t key_offset = 0;
  uint16_t key_width = 0;    // 0: the file has no key
  uint32_t entries = 0;      // key file: number of key entries
  uint32_t entries_crc = 0;  // key file: CRC-32 of the entries
};

using HeaderBytes = std::array<uint8_t, header_length>;

HeaderBytes encode_header(const Header& h);

enum class HeaderCheck {
  ok,
  foreign,  // not a file of this kind at all
  damaged,  // our magic, but cut short or its checksum fails
  newer,    // a later format version
};

// Reads a header from the first n bytes of a file.
HeaderCheck decode_header(FileKind kind, const uint8_t* p, size_t n, Header& out);

// The type as it is stored: cut or blank-padded to 8 characters.
std::string stored_type(std::string_view type);

// The data path with its extension replaced ("korvalen.dat" -> "korvalen.k01"); a name
// without an extension gets one.
std::string companion_path(const std::string& data_path, std::string_view ext);

}  // namespace kr::records
