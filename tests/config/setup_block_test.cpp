// The Block Size item of the Setup pull-down: its entry takes bytes, K and M, refuses what
// no copy should use, stores the size with the setup and shows it in the panel only when it
// is not the default.
#include <string>

#include "core/wide_settings.h"
#include "tests/support/setup_fixture.h"

namespace kr::app {
namespace {

using test::SetupTest;

struct BlockCase {
  const char* typed;
  int beeps;         // refused texts before the accepted "next" one
  const char* next;  // typed after a refusal; nullptr when the first is taken
  int32_t bytes;
  const char* bucket_block;  // BIT_BUCKET 8 to 15
  const char* row9;          // from column 41
};

TEST_F(SetupTest, BlockSizeIsTakenStoredAndShownWhenNotTheDefault) {
  const BlockCase cases[] = {
      {"1M", 0, nullptr, 1048576, "01048576", "Block Size    :  1048576 Bytes"},
      {"64k", 0, nullptr, 65536, "00065536", "Block Size    :    65536 Bytes"},
      {"100000", 0, nullptr, 100000, "00100000", "Block Size    :   100000 Bytes"},
      {"16MiB", 0, nullptr, 16777216, "16777216", "Block Size    : 16777216 Bytes"},
      // The default again: no row, and the bucket as a new file has it.
      {"30000", 0, nullptr, 30000, "00000000", ""},
      {"511", 1, "4096", 4096, "00004096", "Block Size    :     4096 Bytes"},
      {"17M", 1, "512", 512, "00000512", "Block Size    :      512 Bytes"},
  };
  for (const BlockCase& c : cases) {
    const int beeps_before = beeps();
    std::string window;
    downs(10);
    term.keys({key::Enter}).then([&] { window = text(15, 25, 30); });
    term.type(c.typed).keys({key::Enter});
    if (c.next) term.type(c.next).keys({key::Enter});
    term.keys({key::Esc});
    CONFIG_MENU(t());
    EXPECT_TRUE(term.script_done()) << c.typed;
    EXPECT_EQ(window.substr(0, 20), "Block Size in Bytes:") << c.typed;
    EXPECT_EQ(beeps() - beeps_before, c.beeps) << c.typed;
    EXPECT_EQ(t().g.cur_block_size, c.bytes) << c.typed;
    EXPECT_EQ(stored().BIT_BUCKET.view().substr(8, 8), c.bucket_block) << c.typed;
    EXPECT_EQ(stored_block_size(stored()), c.bytes) << c.typed;
    EXPECT_EQ(text(9, 41, 35), pad(c.row9, 35)) << c.typed;
  }
}

TEST_F(SetupTest, BlockSizeEscKeepsTheSizeAndTheEntryShowsIt) {
  t().g.cur_block_size = 65536;
  UPDCONFIG(t(), "memvars");
  std::string entry;
  downs(10);
  term.keys({key::Enter}).then([&] { entry = text(15, 46, 9); });
  term.type("1M").keys({key::Esc, key::Esc});
  CONFIG_MENU(t());
  EXPECT_EQ(entry, pad("65536", 9));
  EXPECT_EQ(t().g.cur_block_size, 65536);
  EXPECT_EQ(stored_block_size(stored()), 65536);
}

}  // namespace
}  // namespace kr::app
