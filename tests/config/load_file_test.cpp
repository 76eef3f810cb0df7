#include "config/load_file.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "config/rules.h"
#include "core/config_summary.h"
#include "core/updconfig.h"
#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

// The content a load file of n bytes must have, built block by block.
std::string expected_load(int64_t n) {
  std::string block;
  for (int i = 0; i < 32; ++i) block += "KORVALEN";
  std::string r;
  for (int64_t i = 0; i < n / 256; ++i) r += block;
  return r + std::string(static_cast<size_t>(n % 256), '@');
}

TEST(LoadFileBytes, BlocksOfThePatternThenAtSigns) {
  for (int64_t n : {0, 100, 256, 512, 1000, 2048000}) {
    std::string b = load_file_bytes(n);
    ASSERT_EQ(b.size(), static_cast<size_t>(n));
    EXPECT_EQ(b, expected_load(n)) << n;
  }
  std::string b = load_file_bytes(1000);
  EXPECT_EQ(b.substr(760, 16), "KORVALEN@@@@@@@@");
  EXPECT_EQ(b.find_first_not_of('@', 768), std::string::npos);
}

TEST(LoadFileNames, OnlyPlainNamesBeginningWithTheMark) {
  EXPECT_TRUE(is_load_file_name("}@1kb.llf"));
  EXPECT_TRUE(is_load_file_name("}@other.llf "));
  EXPECT_FALSE(is_load_file_name("none"));
  EXPECT_FALSE(is_load_file_name(""));
  EXPECT_FALSE(is_load_file_name("x}@1kb.llf"));
  EXPECT_FALSE(is_load_file_name("C:}@1kb.llf"));
  EXPECT_FALSE(is_load_file_name("}@sub\\x"));
  EXPECT_FALSE(is_load_file_name("}@sub/x"));
  for (const TransferSize& s : transfer_sizes) EXPECT_TRUE(is_load_file_name(s.name)) << s.name;
}

TEST(LoadFileSpace, FreeSpaceMustExceedTheSizeByMoreThanTheMargin) {
  EXPECT_TRUE(work_space_short(1024 + 256'000, 1024));
  EXPECT_FALSE(work_space_short(1024 + 256'001, 1024));
  EXPECT_TRUE(work_space_short(std::nullopt, 1));
  EXPECT_TRUE(work_space_short(0, 0));
  // In 64 bits: the largest size and a disk of several gigabytes.
  EXPECT_TRUE(work_space_short(2'147'483'647ull + 256'000, 2'147'483'647));
  EXPECT_FALSE(work_space_short(8ull << 30, 2'147'483'647));
}

class CreateFile : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(t().p.screen());
    CURRENT_CONF(t(), 1);
  }
  SncRecord stored() {
    read_config(t());
    return t().SNC;
  }
};

TEST_F(CreateFile, WritesTheExactBytesAndRecordsThem) {
  for (auto [size, name] :
       {std::pair<int64_t, const char*>{1000, "}@other.llf"}, {2048000, "}@2048kb.llf"}}) {
    CREATEFILE(t(), size, name);
    EXPECT_EQ(read(std::string("work/") + name), expected_load(size)) << name;
    SncRecord c = stored();
    EXPECT_EQ(c.FS_SIZE, size);
    EXPECT_EQ(c.FS_NAME, name);
    EXPECT_EQ(t().g.work_short, 0);
  }
  EXPECT_EQ(text(10, 56, 9), "  2048000");   // the panel follows
  EXPECT_FALSE(exists("work/}@other.llf"));  // the previous load file went
}

TEST_F(CreateFile, ASecondCreationOfTheSameSizeRewritesTheFile) {
  CREATEFILE(t(), 1024, "}@1kb.llf");
  write("work/}@1kb.llf", std::string(1024, 'x'));
  CREATEFILE(t(), 1024, "}@1kb.llf");
  EXPECT_EQ(read("work/}@1kb.llf"), expected_load(1024));
}

TEST_F(CreateFile, AUsersFileNamedLikeTheUnsetNameSurvives) {
  write("work/none", "mine");
  ASSERT_EQ(stored().FS_NAME, "none");
  CREATEFILE(t(), 512, "}@other.llf");
  EXPECT_EQ(read("work/none"), "mine");
  EXPECT_EQ(read("work/}@other.llf"), expected_load(512));
}

TEST_F(CreateFile, TooLittleSpaceCreatesNothingButTheOldFileIsGone) {
  CREATEFILE(t(), 1024, "}@1kb.llf");
  UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
  UPDCONFIG(t(), "select_drv_b", "C:\\to\\");
  std::optional<uint64_t> free = t().p.dos.free_space_here();
  ASSERT_TRUE(free);
  const int64_t size = static_cast<int64_t>(*free) * 2 + (1ll << 30);
  CREATEFILE(t(), size, "}@other.llf");
  EXPECT_EQ(t().g.work_short, 1);
  EXPECT_EQ(CONF_RULES(t()), 90);
  EXPECT_FALSE(exists("work/}@other.llf"));
  EXPECT_FALSE(exists("work/}@1kb.llf"));
  EXPECT_EQ(stored().FS_NAME, "}@1kb.llf");
  EXPECT_EQ(text(24, 2, 76), centred("Make selection with cursor keys and press [ENTER]", 76));

  CREATEFILE(t(), 256, "}@other.llf");  // room again: the flag clears
  EXPECT_EQ(t().g.work_short, 0);
  EXPECT_EQ(read("work/}@other.llf"), expected_load(256));
}

// However long the working directory's path (a DOS path names at most 255 characters), its
// free space is measured and the load file made there. The lengths are those of the path
// below C:, as they would be of the host path where C: is the root.
TEST_F(CreateFile, ADeepWorkingDirectoryHasItsFreeSpaceMeasured) {
  std::string host = path("work");
  for (const size_t length : {252, 254, 300, 600}) {
    while (host.size() < root.size() + length) {
      host += "/" + std::string(std::min<size_t>(40, root.size() + length - host.size() - 1), 'd');
      std::filesystem::create_directory(host);
    }
    ASSERT_EQ(host.size(), root.size() + length);
    std::filesystem::current_path(host);
    CREATEFILE(t(), 1024, "}@1kb.llf");
    EXPECT_EQ(t().g.work_short, 0) << length;
    EXPECT_NE(CONF_RULES(t()), 90) << length;
    EXPECT_EQ(read(host.substr(root.size() + 1) + "/}@1kb.llf"), expected_load(1024)) << length;
  }
}

// The ways writing can fail, all real for any user: the name is taken by a directory or a
// device (the file cannot be created), or the disk fills up while writing (a file-size
// limit stands in for it).
TEST_F(CreateFile, AFailedWriteShowsTheStopBoxAndLeavesNoFileAndNoRecord) {
  struct {
    const char* name;
    std::function<void(const std::string&)> occupy;
    const char* message;
    bool name_stays;
    bool fills = false;
  } cases[] = {
      {"}@1kb.llf", [](const std::string& p) { std::filesystem::create_directory(p); },
       "'Access Denied'", true},
      // A device in the name's place is refused, and left where it is.
      {"}@2kb.llf", [](const std::string& p) { std::filesystem::create_symlink("/dev/full", p); },
       "'Access Denied'", true},
      // The disk fills while writing: the part written goes.
      {"}@3kb.llf", [](const std::string&) {}, "'Disk Full'", false, true},
  };
  for (const auto& c : cases) {
    const std::string rel = std::string("work/") + c.name;
    c.occupy(path(rel));
    std::string box;
    term.then([&] { box = screen().text(12, 17, 47); }).keys({key::Enter});
    std::optional<test::FileSizeLimit> full;
    if (c.fills) full.emplace(100'000);
    CREATEFILE(t(), 2048000, c.name);
    full.reset();
    EXPECT_EQ(clip(left_justify(box)), c.message) << c.name;
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(path(rel))), c.name_stays)
        << c.name;
    EXPECT_EQ(stored().FS_NAME, "none") << c.name;
    EXPECT_EQ(stored().FS_SIZE, 0) << c.name;
  }
}

class ExistLoc : public CreateFile {
 protected:
  void SetUp() override {
    CreateFile::SetUp();
    CREATEFILE(t(), 1000, "}@other.llf");
  }
};

TEST_F(ExistLoc, AMissingOrResizedLoadFileIsMadeAgain) {
  std::filesystem::remove(path("work/}@other.llf"));
  EXIST_LOC(t());
  EXPECT_EQ(read("work/}@other.llf"), expected_load(1000));

  write("work/}@other.llf", std::string(10, 'x'));
  EXIST_LOC(t());
  EXPECT_EQ(read("work/}@other.llf"), expected_load(1000));
}

TEST_F(ExistLoc, AFileOfTheRightSizeIsLeftAlone) {
  write("work/}@other.llf", std::string(1000, 'x'));
  EXIST_LOC(t());
  EXPECT_EQ(read("work/}@other.llf"), std::string(1000, 'x'));
}

TEST_F(ExistLoc, WithoutALoadFileNameNothingIsCreated) {
  CURRENT_CONF(t(), 1);  // FS_NAME "none"
  EXIST_LOC(t());
  EXPECT_FALSE(exists("work/none"));
  EXPECT_EQ(stored().FS_NAME, "none");
}

}  // namespace
}  // namespace kr::app
