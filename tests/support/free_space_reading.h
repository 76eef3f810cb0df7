#pragma once

#include <sys/statvfs.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace kr::test {

inline uint64_t statvfs_free(const std::string& host) {
  struct statvfs v {};
  EXPECT_EQ(::statvfs(host.c_str(), &v), 0) << host;
  return static_cast<uint64_t>(v.f_bavail) * (v.f_frsize ? v.f_frsize : v.f_bsize);
}

// Tests running beside this one write and delete files on the same file system, so free
// space can move between two readings, and even move and come back in between them. Ask
// again until the answer agrees with a file system that held still around it; a wrong
// figure (another field, a narrower type) never agrees.
inline void expect_free_space_of(const std::function<std::optional<uint64_t>()>& ask,
                                 const std::string& host) {
  std::optional<uint64_t> last;
  uint64_t last_reading = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const uint64_t before = statvfs_free(host);
    const std::optional<uint64_t> got = ask();
    const uint64_t after = statvfs_free(host);
    ASSERT_TRUE(got) << host;
    if (before != after) continue;
    last = got;
    last_reading = before;
    if (*got != before) continue;
    EXPECT_GT(*got, 0u) << host;
    return;
  }
  if (!last) GTEST_SKIP() << host << " never held still for a reading";
  ADD_FAILURE() << host << ": free space read as " << *last << ", the file system says "
                << last_reading;
}

}  // namespace kr::test
