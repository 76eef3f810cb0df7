// Every input kept under tests/fuzz/regressions/<target>/ (the ones a fuzz run failed on,
// and a few seeds) goes through the same check as in the fuzzer, with the ordinary build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_targets.h"
#include "tests/support/temp_dir.h"

namespace kr {
namespace {

struct Kept {
  const char* target;
  fuzz::Target check;
  friend void PrintTo(const Kept& k, std::ostream* os) { *os << k.target; }
};

std::vector<std::filesystem::path> inputs_of(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename().string().front() != '.')
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzRegressions : public testing::TestWithParam<Kept> {};

TEST_P(FuzzRegressions, KeptInputsHold) {
  const std::filesystem::path dir = std::filesystem::path(KR_FUZZ_REGRESSIONS) / GetParam().target;
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  const auto files = inputs_of(dir);
  ASSERT_FALSE(files.empty()) << "no inputs kept in " << dir;
  const test::TempDir scratch;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Named before it runs, so that a crash under the sanitizers shows which input it was.
    std::printf("replaying %s\n", file.c_str());
    try {
      GetParam().check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                       scratch.path().string());
    } catch (const std::exception& e) {
      ADD_FAILURE() << file << ": " << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions,
                         testing::Values(Kept{"key_decoder", fuzz::key_decoder},
                                         Kept{"record_open", fuzz::record_open},
                                         Kept{"drive_map", fuzz::drive_map},
                                         Kept{"dos_path", fuzz::dos_path}),
                         [](const testing::TestParamInfo<Kept>& p) { return p.param.target; });

}  // namespace
}  // namespace kr
