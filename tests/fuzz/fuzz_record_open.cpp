// Opens arbitrary bytes as a results file (with a key file made of the input too) and reads
// every record in both orders: open must refuse with 36 or ask for a rebuild with 46, never
// crash, and never write into a file it refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/records/crc32.h"
#include "platform/records/record_file.h"
#include "tests/fuzz/fuzz_targets.h"

namespace kr::fuzz {

namespace {

void write_file(const std::string& path, const uint8_t* p, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A header's checksum made right, so that the fuzzer gets past it to the checks behind.
void fix_header_crc(std::vector<uint8_t>& b) {
  if (b.size() < 48) return;
  const uint32_t crc = kr::records::crc32(0, b.data(), 44);
  for (int i = 0; i < 4; ++i) b[static_cast<size_t>(44 + i)] = static_cast<uint8_t>(crc >> (8 * i));
}

}  // namespace

// Byte 0: bit 0 fixes the data file's header checksum, bit 1 the key file's; bytes 1 and 2
// say where the rest splits into the data file and the key file.
void record_open(const uint8_t* data, size_t size, const std::string& scratch) {
  if (size < 3) return;
  const size_t split = std::min<size_t>(size - 3, data[1] | (data[2] << 8));
  const uint8_t* body = data + 3;
  std::vector<uint8_t> data_file(body, body + split), key_file(body + split, data + size);
  if (data[0] & 1) fix_header_crc(data_file);
  if (data[0] & 2) fix_header_crc(key_file);
  const std::string path = scratch + "/korvalen.dat", keys = scratch + "/korvalen.k01";
  write_file(path, data_file.data(), data_file.size());
  write_file(keys, key_file.data(), key_file.size());
  const std::string before = read_file(path);

  kr::RecordFile f(path, kr::RecordFormat{"SNO", 122, kr::KeyDef{48, 2}, 0});
  const bool opened = f.open();
  require(opened || f.error() == kr::err::bad_record_file || f.error() == kr::err::rebuild_keys,
          "a refused open says 36 or 46");
  if (f.is_open()) {
    const int64_t n = f.records();
    for (kr::Order order : {kr::Order::physical, kr::Order::key}) {
      int64_t seen = 0;
      f.set(order);
      while (f.next()) ++seen;
      require(seen == n, "each order reads every record once");
    }
  } else {
    f.close();
    require(read_file(path) == before, "a refused file is left as it was");
  }
}

}  // namespace kr::fuzz
