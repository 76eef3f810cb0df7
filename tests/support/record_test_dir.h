// Shared by the record-file tests: a real temporary directory, whole-file bytes, and the
// record formats the programs use.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/records/le_codec.h"
#include "platform/records/record_file.h"
#include "tests/support/temp_dir.h"

namespace kr::test {

inline std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The results record: 122 bytes, keyed by the sample number (a SHORT at 48).
inline RecordFormat results_format() {
  return RecordFormat{"SNO", 122, KeyDef{48, 2}, 0};
}
// The configuration record: 186 bytes with a 200-character memo, no key.
inline RecordFormat config_format() {
  return RecordFormat{"SNC", 186, std::nullopt, 200};
}
// The printer settings record: 50 bytes, no key, no memo.
inline RecordFormat settings_format() {
  return RecordFormat{"KRS", 50, std::nullopt, 0};
}

// Adds a results record with this sample number and rate.
inline bool add_sample(RecordFile& f, int16_t recno, double rate = 0) {
  f.clear_buffer();
  le::put_i16(f.buffer, 48, recno);
  le::put_f64(f.buffer, 40, rate);
  return f.add();
}

inline int16_t sample_of(const RecordFile& f) {
  return le::i16(f.buffer, 48);
}

}  // namespace kr::test
