// The settings kept in the reserved bucket: a file written before reads as it always did,
// a rate past a SHORT and a block size survive the file, and a program that knows only
// LOWKBS reads and sets the rate it understands.
#include <cstring>
#include <string>

#include "core/wide_settings.h"
#include "tests/support/setup_fixture.h"

namespace kr::app {
namespace {

constexpr size_t header = 48, lowkbs_at = 90, bucket_at = 112;

class WideSettings : public test::SetupTest {
 protected:
  // The file's bytes with LOWKBS and BIT_BUCKET as given, as a program before these
  // settings (or one that does not know them) would have written it; reopened.
  void old_file(int16_t lowkbs, const std::string& bucket) {
    t().config.close();
    std::string bytes = read("work/krconfig.dat");
    bytes[header + lowkbs_at] = static_cast<char>(lowkbs & 0xFF);
    bytes[header + lowkbs_at + 1] = static_cast<char>((lowkbs >> 8) & 0xFF);
    bytes.replace(header + bucket_at, 32, bucket);
    write("work/krconfig.dat", bytes);
    CURRENT_CONF(t(), 0);
    SHOW_CONFIG(t());
  }
};

std::string bucket(const std::string& rate, const std::string& block) {
  return rate + block + std::string(16, '0');
}

struct OldFile {
  const char* what;
  int16_t lowkbs;
  std::string bucket;
  int32_t rate, block;
  const char* threshold_row;  // row 18 from column 52
  const char* block_row;      // row 9 from column 41
};

TEST_F(WideSettings, FilesReadAsTheirBytesSayAndStayAsTheyAreWhenNothingChanges) {
  const std::string zeros(32, '0');
  const OldFile cases[] = {
      {"an old file's rate", 500, zeros, 500, 30000, "< 500 ETR for 3 Samples", ""},
      {"the old picker's largest", 9999, zeros, 9999, 30000, "< 9999 ETR for 3 Samples", ""},
      {"the largest SHORT alone", 32767, zeros, 32767, 30000, "< 32767 ETR for 3 Spls", ""},
      {"a rate past the SHORT", 32767, bucket("00110000", "00000000"), 110000, 30000,
       "< 110000 ETR for 3 Spls", ""},
      // A program that knows only LOWKBS set the rate: its rate counts.
      {"LOWKBS set since", 50, bucket("00110000", "00000000"), 50, 30000, "< 50 ETR for 3 Samples",
       ""},
      {"a block of 1 MiB", 500, bucket("00000000", "01048576"), 500, 1048576,
       "< 500 ETR for 3 Samples", "Block Size    :  1048576 Bytes"},
      {"no number in the bucket", 500, std::string(32, ' '), 500, 30000, "< 500 ETR for 3 Samples",
       ""},
      {"a block too small", 500, bucket("00000000", "00000100"), 500, 30000,
       "< 500 ETR for 3 Samples", ""},
      {"a block too large", 500, bucket("00000000", "99999999"), 500, 30000,
       "< 500 ETR for 3 Samples", ""},
  };
  for (const OldFile& c : cases) {
    CURRENT_CONF(t(), 1);
    t().SNC.THRE_MAX = 3;
    write_config(t());
    old_file(c.lowkbs, c.bucket);
    const std::string before = read("work/krconfig.dat");
    EXPECT_EQ(t().g.cur_low_kbs, c.rate) << c.what;
    EXPECT_EQ(t().g.cur_block_size, c.block) << c.what;
    EXPECT_EQ(text(18, 52, 24), pad(c.threshold_row, 24)) << c.what;
    EXPECT_EQ(text(9, 41, 35), pad(c.block_row, 35)) << c.what;
    // The pull-down stores the working copies after every picker: unchanged, the bytes stay.
    UPDCONFIG(t(), "memvars");
    t().config.close();
    EXPECT_EQ(read("work/krconfig.dat"), before) << c.what;
    CURRENT_CONF(t(), 0);
  }
}

struct Stored {
  int32_t rate, block;
  int16_t lowkbs;
  const char* bucket;  // the first 16 characters of BIT_BUCKET
};

TEST_F(WideSettings, RatesAndBlocksAreStoredSoThatOldReadersFindWhatFits) {
  const Stored cases[] = {
      {0, 30000, 0, "0000000000000000"},
      {9999, 30000, 9999, "0000000000000000"},
      {32767, 30000, 32767, "0000000000000000"},
      {32768, 30000, 32767, "0003276800000000"},
      {110000, 65536, 32767, "0011000000065536"},
      {30000000, 16777216, 32767, "3000000016777216"},
      {5, 512, 5, "0000000000000512"},
      {-5, 30000, -5, "0000000000000000"},  // kept as an old file held it
  };
  for (const Stored& c : cases) {
    t().g.cur_low_kbs = c.rate;
    t().g.cur_thre_max = 2;
    t().g.cur_block_size = c.block;
    UPDCONFIG(t(), "memvars");
    const SncRecord r = stored();
    EXPECT_EQ(r.LOWKBS, c.lowkbs) << c.rate;
    EXPECT_EQ(r.BIT_BUCKET.view(), std::string(c.bucket) + std::string(16, '0')) << c.rate;
    // Read back through a fresh start: the same settings.
    t().g.cur_low_kbs = -1;
    t().g.cur_block_size = -1;
    t().config.close();
    CURRENT_CONF(t(), 0);
    SHOW_CONFIG(t());
    EXPECT_EQ(t().g.cur_low_kbs, c.rate);
    EXPECT_EQ(t().g.cur_block_size, c.block);
  }
}

TEST(WideText, RatesAsThePickerAndTheCommandLineTakeThem) {
  const struct {
    const char* text;
    std::optional<int32_t> kbs;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"  750 ", 750},
      {"110000", 110000},
      {"110M", 110000},
      {"110m", 110000},
      {"1.5G", 1500000},
      {"30G", 30000000},
      {"0.5M", 500},
      {".5M", 500},
      {"30000000", 30000000},
      {"30000001", std::nullopt},
      {"30.1G", std::nullopt},
      {"1.5", std::nullopt},
      {"0.0005M", std::nullopt},
      {"12K", std::nullopt},
      {"M", std::nullopt},
      {"-5", std::nullopt},
      {"1e6", std::nullopt},
      {"9999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_rate(c.text), c.kbs) << '"' << c.text << '"';
}

TEST(WideText, BlockSizesAsTheSetupItemAndTheCommandLineTakeThem) {
  const struct {
    const char* text;
    std::optional<int32_t> bytes;
    const char* shown;  // block_size_text of the size taken
  } cases[] = {
      {"30000", 30000, "30000B"},    {"512", 512, "512B"},       {"4096B", 4096, "4KiB"},
      {"64K", 65536, "64KiB"},       {"64kib", 65536, "64KiB"},  {"1M", 1048576, "1MiB"},
      {"1MiB", 1048576, "1MiB"},     {"16M", 16777216, "16MiB"}, {"16777216", 16777216, "16MiB"},
      {"100000", 100000, "100000B"}, {"511", std::nullopt, ""},  {"16777217", std::nullopt, ""},
      {"17M", std::nullopt, ""},     {"", std::nullopt, ""},     {"1G", std::nullopt, ""},
      {"1.5M", std::nullopt, ""},    {"-1", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_block_size(c.text), c.bytes) << '"' << c.text << '"';
    if (c.bytes) {
      EXPECT_EQ(block_size_text(*c.bytes), c.shown) << c.text;
    }
  }
}

}  // namespace
}  // namespace kr::app
