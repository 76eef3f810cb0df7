// What the timed copy is held against: dd copying the same file in the same 30,000-byte
// blocks, flushing the target with fdatasync, timed by the wall clock from before it starts
// (open and create included) to its exit. And the small statistics both sides need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kr::share {

// Writes size bytes that no link or file system can compress.
bool write_test_file(const std::string& path, int64_t size);
// Whether two files hold the same bytes.
bool same_bytes(const std::string& a, const std::string& b);
// Drops a file's cached pages (after flushing any pending writes), as the timed copy does
// before it starts, so that both sides read the source from its storage or server.
void drop_cache(const std::string& path);

// dd copying from to to (to "/dev/null" for a read): the wall time from before it starts
// to its exit, and the time dd reports itself (from after its opens to after its flush).
// Both negative when it failed.
struct DdTime {
  double wall_s = -1;
  double own_s = -1;
};
DdTime dd_time(const std::string& from, const std::string& to);

struct Spread {
  double mean = 0;
  double sd = 0;  // sample standard deviation
  double relative() const { return mean > 0 ? sd / mean : 0; }
};
Spread spread_of(const std::vector<double>& values);

// Kbytes (of 1,024) per second for a size moved in a time.
inline double kib_per_s(int64_t bytes, double seconds) {
  return static_cast<double>(bytes) / 1024.0 / seconds;
}

}  // namespace kr::share
