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
// space can move both ways between two readings. Ask again until the file system held still
// around the answer; then the answer must be exactly that figure.
inline void expect_free_space_of(const std::function<std::optional<uint64_t>()>& ask,
                                 const std::string& host) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const uint64_t before = statvfs_free(host);
    const std::optional<uint64_t> got = ask();
    const uint64_t after = statvfs_free(host);
    ASSERT_TRUE(got) << host;
    if (before != after) continue;
    EXPECT_GT(*got, 0u) << host;
    EXPECT_EQ(*got, before) << host;
    return;
  }
  GTEST_SKIP() << host << " never held still for a reading";
}

}  // namespace kr::test
