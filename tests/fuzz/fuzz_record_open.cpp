// Opens arbitrary bytes as a results file (with a key file made of the input too) and reads
// every record in both orders: open must refuse with 36 or ask for a rebuild with 46, never
// crash, and never write into a file it refused.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/records/crc32.h"
#include "platform/records/record_file.h"

namespace {

const std::string& work_dir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/kr-fuzz-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) std::abort();
    return std::string(tmpl);
  }();
  return dir;
}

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
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const size_t split = std::min<size_t>(size - 3, data[1] | (data[2] << 8));
  const uint8_t* body = data + 3;
  std::vector<uint8_t> data_file(body, body + split), key_file(body + split, data + size);
  if (data[0] & 1) fix_header_crc(data_file);
  if (data[0] & 2) fix_header_crc(key_file);
  const std::string path = work_dir() + "/korvalen.dat", keys = work_dir() + "/korvalen.k01";
  write_file(path, data_file.data(), data_file.size());
  write_file(keys, key_file.data(), key_file.size());
  const std::string before = read_file(path);

  kr::RecordFile f(path, kr::RecordFormat{"SNO", 122, kr::KeyDef{48, 2}, 0});
  const bool opened = f.open();
  if (!opened && f.error() != kr::err::bad_record_file && f.error() != kr::err::rebuild_keys)
    std::abort();
  if (f.is_open()) {
    const int64_t n = f.records();
    for (kr::Order order : {kr::Order::physical, kr::Order::key}) {
      int64_t seen = 0;
      f.set(order);
      while (f.next()) ++seen;
      if (seen != n) std::abort();
    }
  } else {
    f.close();
    if (read_file(path) != before) std::abort();
  }
  return 0;
}
