/*
 * Makes incompressible test files, compares and uncaches them, times dd through run_program, and
 * reduces repeated timings to a mean and deviation. Failures come back as false or negative times.
 */
#include "testbed/yardstick.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "testbed/share_rig.h"

namespace kr::share {

bool write_test_file(const std::string& path, int64_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The seed is fixed, so equal sizes give equal files. It must not be zero, a state xorshift
  // never leaves.
  uint64_t x = 0x9E3779B97F4A7C15u;  // xorshift64: fast, and nothing to compress
  std::string block;
  for (int64_t left = size; left > 0;) {
    block.clear();
    const int64_t n = std::min<int64_t>(left, 1 << 16);
    for (int64_t i = 0; i < n; i += 8) {
      x ^= x << 13;
      // The last word is cut to fit: a size of 10 appends 8 bytes, then 2.
      x ^= x >> 7;
      x ^= x << 17;
      block.append(reinterpret_cast<const char*>(&x),
                   static_cast<size_t>(std::min<int64_t>(8, n - i)));
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    left -= n;
  }
  // Closed before the stream is tested, so a failed final flush also returns false.
  out.close();
  return static_cast<bool>(out);
}

bool same_bytes(const std::string& a, const std::string& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  // With both ends given, files of different length compare unequal.
  return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

void drop_cache(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  fdatasync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

DdTime dd_time(const std::string& from, const std::string& to) {
  std::vector<std::string> argv = {"dd", "if=" + from, "of=" + to, "bs=30000"};
  // /dev/null can't be synced, and dd would fail trying.
  if (to != "/dev/null") argv.push_back("conv=fdatasync");
  // The C locale fixes the wording and decimal point parsed below.
  const Finished f = run_program(argv, {"LC_ALL=C"}, 120);
  DdTime t;
  if (f.exit_code != 0) return t;
  t.wall_s = static_cast<double>(f.wall_ns) / 1e9;
  // "2048000 bytes (2.0 MB, 2.0 MiB) copied, 0.437 s, 4.7 MB/s"
  if (const size_t at = f.output.rfind("copied, "); at != std::string::npos)
    t.own_s = std::strtod(f.output.c_str() + at + 8, nullptr);
  return t;
}

Spread spread_of(const std::vector<double>& values) {
  Spread s;
  if (values.empty()) return s;
  for (double v : values) s.mean += v;
  s.mean /= static_cast<double>(values.size());
  if (values.size() < 2) return s;
  double ss = 0;
  for (double v : values) ss += (v - s.mean) * (v - s.mean);
  // Values 2 and 4 have mean 3 and squares summing to 2, giving sqrt(2 / 1), about 1.41.
  s.sd = std::sqrt(ss / static_cast<double>(values.size() - 1));
  return s;
}

}  // namespace kr::share
