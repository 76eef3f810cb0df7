// The configuration as start-up loads it (created with defaults, kept, or reset) and as the
// Current Setup Parameters panel shows it.
#include <functional>
#include <string>

#include "core/config_summary.h"
#include "platform/clock/calendar.h"
#include "shell/main_screen.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

class ConfigLoad : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(con.screen());
  }
  SncRecord stored() {
    read_config(t());
    return t().SNC;
  }
};

void expect_defaults(const SncRecord& c) {
  EXPECT_EQ(c.FS_NAME.view(), pad("none", 12));
  EXPECT_EQ(c.FS_SIZE, 0);
  EXPECT_TRUE(c.A_DRVPATH.blank());
  EXPECT_TRUE(c.B_DRVPATH.blank());
  EXPECT_EQ(c.RUN_DATE, 0);
  EXPECT_EQ(c.ITERATIONS, 0);
  EXPECT_EQ(c.INTERVALS, 0);
  EXPECT_EQ(c.RESULTS_NAME.view(), pad("none", 12));
  EXPECT_EQ(c.CACHE_HITS, 0);
  EXPECT_EQ(c.BIT_BUCKET.view(), std::string(32, '0'));
  EXPECT_EQ(c.SAVED_AS.view(), pad("New", 42));
  EXPECT_EQ(c.DIRECT_MODE, 0);
  EXPECT_EQ(c.RANDOMIZE, 0);
  EXPECT_EQ(c.FILL_CACHE, 0);
  EXPECT_EQ(c.READ_WRITE, 1);
  EXPECT_EQ(c.LOWKBS, 0);
  EXPECT_EQ(c.THRE_MAX, 0);
  EXPECT_TRUE(c.COMMENTS.blank());
}

TEST_F(ConfigLoad, AMissingFileIsCreatedWithTheDefaults) {
  ASSERT_FALSE(exists("work/krconfig.dat"));
  CURRENT_CONF(t(), 0);
  EXPECT_TRUE(exists("work/krconfig.dat"));
  EXPECT_TRUE(exists("work/krconfig.mem"));
  EXPECT_EQ(t().config.records(), 1);
  expect_defaults(t().SNC);
  expect_defaults(stored());
  EXPECT_EQ(clip(left_justify(text(24, 2, 76))), "Main Menu");

  SHOW_CONFIG(t());
  EXPECT_EQ(text(23, 13, 42), pad("New", 42));
  EXPECT_EQ(text(12, 62, 3) + "|" + text(12, 66, 10), "  0|Continuous");
  EXPECT_EQ(text(13, 56, 15), "Non-Variable   ");
  EXPECT_EQ(text(14, 56, 15), "Read/Write     ");
  EXPECT_EQ(text(15, 56, 15), "Uni-Directional");
  EXPECT_EQ(text(16, 52, 24), pad("Off", 24));
  EXPECT_EQ(text(18, 52, 24), pad("Off", 24));
}

TEST_F(ConfigLoad, StartUpKeepsTheFileAndResetPutsTheDefaultsBack) {
  CURRENT_CONF(t(), 0);
  t().SNC.FS_NAME = "}@1kb.llf";
  t().SNC.ITERATIONS = 25;
  t().SNC.READ_WRITE = 0;
  t().SNC.COMMENTS = "kept";
  t().SNC.ACT_ITERS = 7;
  write_config(t());
  t().config.close();

  CURRENT_CONF(t(), 0);
  EXPECT_EQ(t().SNC.FS_NAME, "}@1kb.llf");
  EXPECT_EQ(t().SNC.ITERATIONS, 25);
  EXPECT_EQ(t().SNC.COMMENTS, "kept");

  CURRENT_CONF(t(), 1);
  EXPECT_EQ(t().config.records(), 1);
  expect_defaults(stored());
  // The one field a new file does not set keeps what the buffer held.
  EXPECT_EQ(stored().ACT_ITERS, 7);
}

class Summary : public ConfigLoad {
 protected:
  void SetUp() override {
    ConfigLoad::SetUp();
    CURRENT_CONF(t(), 1);
  }
  // Stores a change to the record, then lets SHOW_CONFIG read and show it.
  void show(const std::function<void(SncRecord&)>& change) {
    change(t().SNC);
    write_config(t());
    t().SNC = SncRecord{};  // SHOW_CONFIG reads the file, not the buffer
    SHOW_CONFIG(t());
  }
};

TEST_F(Summary, FrequencyShowsMinutesAboveSixtySeconds) {
  const struct {
    int seconds;
    const char* number;
    const char* unit;
  } cases[] = {{120, "  2", "Minutes   "}, {900, " 15", "Minutes   "}, {45, " 45", "Seconds   "},
               {60, " 60", "Seconds   "},  {5, "  5", "Seconds   "},   {0, "  0", "Continuous"}};
  for (const auto& c : cases) {
    show([&](SncRecord& r) { r.INTERVALS = static_cast<int16_t>(c.seconds); });
    EXPECT_EQ(text(12, 62, 3), c.number) << c.seconds;
    EXPECT_EQ(text(12, 66, 10), c.unit) << c.seconds;
  }
}

TEST_F(Summary, ThresholdTextAndItsShortSuffix) {
  const struct {
    int rate, count;
    const char* shown;
  } cases[] = {
      {5, 3, "< 5 ETR for 3 Samples"},
      {123, 45, "< 123 ETR for 45 Samples"},  // 16 characters before the suffix
      {1234, 12, "< 1234 ETR for 12 Spls"},   // 17
      {9999, 9999, "< 9999 ETR for 9999 Spls"},
      {0, 3, "Off"},
  };
  for (const auto& c : cases) {
    show([&](SncRecord& r) {
      r.LOWKBS = static_cast<int16_t>(c.rate);
      r.THRE_MAX = static_cast<int16_t>(c.count);
    });
    EXPECT_EQ(text(18, 52, 24), pad(c.shown, 24)) << c.rate << "/" << c.count;
  }
}

TEST_F(Summary, MultiFileNeedsTheSwitchAndACount) {
  const struct {
    int fill, hits;
    const char* shown;
  } cases[] = {{1, 3, "3 Unique File Names"}, {1, 0, "Off"}, {0, 3, "Off"}};
  for (const auto& c : cases) {
    show([&](SncRecord& r) {
      r.FILL_CACHE = static_cast<uint8_t>(c.fill);
      r.CACHE_HITS = static_cast<int16_t>(c.hits);
    });
    EXPECT_EQ(text(16, 52, 24), pad(c.shown, 24)) << c.fill << "/" << c.hits;
  }
}

TEST_F(Summary, EveryFieldAtItsPlaceAndTheWorkingCopiesFollow) {
  t().g.schedule_on = 1;
  show([](SncRecord& r) {
    r.A_DRVPATH = "C:\\from\\";
    r.B_DRVPATH = "N:\\";
    r.FS_SIZE = 1024000;
    r.ITERATIONS = 250;
    r.INTERVALS = 30;
    r.RANDOMIZE = 1;
    r.READ_WRITE = 0;
    r.DIRECT_MODE = 1;
    r.FILL_CACHE = 1;
    r.LOWKBS = 40;
    r.THRE_MAX = 6;
    r.SAVED_AS = "RUN1.KRD";
    r.RUN_DATE = day_number(2026, 3, 4);
  });
  EXPECT_EQ(text(7, 46, 30), pad("C:\\from\\", 30));
  EXPECT_EQ(text(8, 46, 30), pad("N:\\", 30));
  EXPECT_EQ(text(10, 56, 9), "  1024000");
  EXPECT_EQ(text(11, 56, 9), "      250");
  EXPECT_EQ(text(12, 62, 3), " 30");
  EXPECT_EQ(text(13, 56, 15), "Variable       ");
  EXPECT_EQ(text(14, 56, 15), "Read Only      ");
  EXPECT_EQ(text(15, 56, 15), "Bi-Directional ");
  EXPECT_EQ(text(17, 52, 24), pad("On", 24));
  EXPECT_EQ(text(23, 13, 42), pad("RUN1.KRD", 42));
  EXPECT_EQ(text(23, 72, 8), " 3/04/26");
  EXPECT_EQ(attr_at(10, 56), attr::panel);
  EXPECT_EQ(attr_at(23, 72), attr::run_date_block);

  const Globals& g = t().g;
  EXPECT_EQ(g.cur_direct_mode, 1);
  EXPECT_EQ(g.cur_randomize, 1);
  EXPECT_EQ(g.cur_fill_cache, 1);
  EXPECT_EQ(g.cur_read_write, 0);
  EXPECT_EQ(g.cur_low_kbs, 40);
  EXPECT_EQ(g.cur_thre_max, 6);
}

}  // namespace
}  // namespace kr::app
