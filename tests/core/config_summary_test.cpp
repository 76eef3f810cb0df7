// The configuration as start-up loads it (created with defaults, kept, or reset) and as the
// Current Setup Parameters panel shows it.
#include <filesystem>
#include <functional>
#include <string>

#include "core/config_summary.h"
#include "krprog/main_screen.h"
#include "platform/clock/calendar.h"
#include "platform/screen/keys.h"
#include "tests/support/record_test_dir.h"
#include "tests/support/tester_fixture.h"
#include "tests/support/unprivileged.h"

namespace kr::app {
namespace {

// Checks how CURRENT_CONF loads krconfig.dat and its memo file krconfig.mem, and how SHOW_CONFIG
// draws the record on the panel. CURRENT_CONF with 0 keeps a usable setup, and with 1 it puts the
// defaults back. The failure tests spoil a file on disk, queue a callback that reads the stop box
// and a key that answers it, and then call CURRENT_CONF. The files are closed before a test spoils
// or reloads them. stored() reads into t().SNC, so checks on what a load left in that buffer have
// to come before it.
class ConfigLoad : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(con.screen());
  }
  // Replaces the buffer t().SNC with the record on disk before copying it out, so changes not yet
  // written are lost.
  SncRecord stored() {
    read_config(t());
    return t().SNC;
  }
  // A setup of the user's on disk (25 samples), closed.
  void store_a_setup() {
    // Starts from the defaults, then sets two fields away from their default 0 and blank, so that
    // a later load shows whether the setup was kept or reset.
    CURRENT_CONF(t(), 1);
    t().SNC.ITERATIONS = 25;
    t().SNC.COMMENTS = "mine";
    write_config(t());
    t().config.close();
  }
  // The stop box's message, quotes included.
  std::string box() const { return std::string(clip(left_justify(text(12, 17, 47)))); }
  // Matches by prefix, so numbered backups and backed-up memo files count too.
  bool any_backup() const {
    for (const auto& e : std::filesystem::directory_iterator(path("work")))
      if (e.path().filename().string().starts_with("krconfig.bad")) return true;
    return false;
  }
};

// ACT_ITERS is left out on purpose, as creating the file does not set it. Text fields are compared
// at full width, blanks included, which is why none is padded to 12.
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
  // These are 32 digit characters, not zero bytes.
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
  // The first check is on the buffer as the load left it, the second on the record read back from
  // disk. In the other order the buffer would already be overwritten.
  expect_defaults(t().SNC);
  expect_defaults(stored());
  EXPECT_EQ(clip(left_justify(text(24, 2, 76))), "Main Menu");

  SHOW_CONFIG(t());
  EXPECT_EQ(text(23, 13, 42), pad("New", 42));
  // Column 65, between the number and the unit, is skipped. An interval of 0 shows as Continuous.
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
  // Closed so that the next CURRENT_CONF has to open the file again and take the values from disk.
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

TEST_F(ConfigLoad, AnEmptyFileIsCreatedAsAMissingOneIs) {
  write("work/krconfig.dat", "");
  CURRENT_CONF(t(), 0);  // no stop box: the script has no key to close one
  EXPECT_EQ(t().config.records(), 1);
  expect_defaults(stored());
  EXPECT_FALSE(any_backup());
}

// A directory where a file should be cannot be opened (EISDIR, Access Denied) even by
// root; it is not damage.
TEST_F(ConfigLoad, AFileThatCannotBeOpenedIsNamedLeftInPlaceAndAskedAboutAgain) {
  for (const char* name : {"krconfig.dat", "krconfig.mem"}) {
    store_a_setup();
    const std::string file = "work/" + std::string(name), bytes = read(file);
    std::filesystem::remove(path(file));
    std::filesystem::create_directory(path(file));
    std::string first, second;
    // Starts as true so that the check below fails if the second callback never runs.
    bool moved = true;
    // The first Enter tries again while the directory is still in the way, so the same box must
    // come back. The second callback looks for a move before it mends the file, since afterwards
    // the evidence would be gone; the second Enter then loads the setup.
    term.then([&] { first = box(); })
        .keys({key::Enter})
        .then([&] {
          second = box();
          moved = any_backup() || !std::filesystem::is_directory(path(file));
          std::filesystem::remove(path(file));  // the user mends it
          write(file, bytes);
        })
        .keys({key::Enter});
    CURRENT_CONF(t(), 0);

    const std::string message = "'Cannot open " + std::string(name) + " - Access Denied'";
    EXPECT_EQ(first, message);
    EXPECT_EQ(second, message);
    EXPECT_FALSE(moved) << name;
    EXPECT_TRUE(term.script_done()) << name;
    EXPECT_EQ(t().SNC.ITERATIONS, 25) << name;  // the user's setup, not the defaults
    EXPECT_EQ(t().SNC.COMMENTS, "mine") << name;
    EXPECT_FALSE(any_backup()) << name;
    t().config.close();
  }
}

TEST_F(ConfigLoad, PermissionsThatDenyAccessAreNamedAndTheFilesKept) {
  // The lambda holds all the checks. A non-empty result is the reason why permissions could not be
  // tested here, and the test is skipped with it.
  const std::string why_not = test::where_permissions_bind(root, [&] {
    for (const char* name : {"krconfig.dat", "krconfig.mem"}) {
      store_a_setup();
      const std::string file = "work/" + std::string(name), bytes = read(file);
      std::filesystem::permissions(path(file), std::filesystem::perms::none);
      std::string shown;
      // Esc at the stop box ends the program, which the test sees as a ProgramEnded exception;
      // Enter would try again.
      term.then([&] { shown = box(); }).keys({key::Esc});
      EXPECT_THROW(CURRENT_CONF(t(), 0), test::ProgramEnded);
      // Access is given back before the file is read for the comparison below.
      std::filesystem::permissions(path(file), std::filesystem::perms::owner_all);

      EXPECT_EQ(shown, "'Cannot open " + std::string(name) + " - Access Denied'");
      EXPECT_EQ(read(file), bytes) << name;
      EXPECT_FALSE(any_backup()) << name;
      t().config.close();
    }
  });
  if (!why_not.empty()) GTEST_SKIP() << why_not;
}

TEST_F(ConfigLoad, AResetThatCannotCreateTheFilesSaysWhichAndTriesAgain) {
  // A directory under the memo file's name makes creating that file fail. The callback removes it
  // while the box is up, so the Enter that follows succeeds.
  std::filesystem::create_directory(path("work/krconfig.mem"));
  std::string shown;
  term.then([&] {
        shown = box();
        std::filesystem::remove(path("work/krconfig.mem"));
      })
      .keys({key::Enter});
  CURRENT_CONF(t(), 1);
  EXPECT_EQ(shown, "'Cannot create krconfig.mem - Access Denied'");
  EXPECT_TRUE(term.script_done());
  expect_defaults(stored());
}

TEST_F(ConfigLoad, DamageIsSetAsideWithTheMessageAndTheDefaultsCreated) {
  // Each change edits the bytes of one file in place. Cut to 20 bytes, the data file has a damaged
  // header; cut to 48, its header is accepted but no record follows.
  const struct {
    const char* damage;
    std::function<void(std::string& dat, std::string& memo)> change;
    const char* why;
  } cases[] = {
      {"foreign", [](std::string& dat, std::string&) { dat = std::string(300, 'x'); },
       "Not A Data File"},
      {"cut in its header", [](std::string& dat, std::string&) { dat.resize(20); },
       "Damaged Header"},
      {"cut in its record", [](std::string& dat, std::string&) { dat.resize(dat.size() - 50); },
       "No Setup Record"},
      {"no record", [](std::string& dat, std::string&) { dat.resize(48); }, "No Setup Record"},
      {"memo overwritten", [](std::string&, std::string& memo) { memo.replace(0, 8, "garbage!"); },
       "Invalid Memo File"},
  };
  for (const auto& c : cases) {
    store_a_setup();
    std::string dat = read("work/krconfig.dat"), memo = read("work/krconfig.mem");
    c.change(dat, memo);
    write("work/krconfig.dat", dat);
    write("work/krconfig.mem", memo);
    std::string shown;
    term.then([&] { shown = box(); }).keys({key::Enter});
    CURRENT_CONF(t(), 0);

    EXPECT_EQ(shown, "'" + std::string(c.why) + ", moved to krconfig.bad'") << c.damage;
    // Both files are moved together, byte for byte, even though only one of them was damaged.
    EXPECT_EQ(read("work/krconfig.bad"), dat) << c.damage;
    EXPECT_EQ(read("work/krconfig.bad.mem"), memo) << c.damage;
    EXPECT_EQ(t().config.records(), 1) << c.damage;
    expect_defaults(stored());
    EXPECT_EQ(t().config.error(), 0) << c.damage;  // usable again: record 1 reads
    t().config.close();
    // With the backups gone, the next case gets the plain name krconfig.bad again and not a
    // numbered one.
    std::filesystem::remove(path("work/krconfig.bad"));
    std::filesystem::remove(path("work/krconfig.bad.mem"));
  }
}

TEST_F(ConfigLoad, ABackupNeverReplacesAnEarlierOne) {
  // Two names are taken beforehand: krconfig.bad itself, and the memo half of number 2. The first
  // backup therefore becomes .1, and the second passes over .2 and becomes .3, as a number is used
  // only if both of its names are free.
  write("work/krconfig.bad", "first");
  write("work/krconfig.bad.2.mem", "a stray memo");
  std::vector<std::string> shown;
  for (const char* bytes : {"second", "third"}) {
    write("work/krconfig.dat", bytes);
    term.then([&] { shown.push_back(box()); }).keys({key::Enter});
    CURRENT_CONF(t(), 0);
    t().config.close();
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "'Not A Data File, moved to krconfig.bad.1'");
  EXPECT_EQ(shown[1], "'Not A Data File, moved to krconfig.bad.3'");  // .2 is half taken
  EXPECT_EQ(read("work/krconfig.bad"), "first");
  EXPECT_EQ(read("work/krconfig.bad.1"), "second");
  EXPECT_EQ(read("work/krconfig.bad.2.mem"), "a stray memo");
  EXPECT_FALSE(exists("work/krconfig.bad.2"));
  EXPECT_EQ(read("work/krconfig.bad.3"), "third");
  EXPECT_TRUE(exists("work/krconfig.bad.3.mem"));  // the defaults' memo, moved with it
}

TEST_F(ConfigLoad, DamageThatCannotBeMovedIsLeftAsItIs) {
  const std::string why_not = test::where_permissions_bind(root, [&] {
    write("work/krconfig.dat", "damaged");
    // Renaming a file needs write permission on its directory, not on the file. With read and
    // execute left, the damage can still be read but the file cannot be moved.
    std::filesystem::permissions(
        path("work"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string shown;
    term.then([&] { shown = box(); }).keys({key::Esc});
    EXPECT_THROW(CURRENT_CONF(t(), 0), test::ProgramEnded);
    std::filesystem::permissions(path("work"), std::filesystem::perms::owner_all);
    EXPECT_EQ(shown, "'Cannot move krconfig.dat - Access Denied'");
    EXPECT_EQ(read("work/krconfig.dat"), "damaged");
    EXPECT_FALSE(any_backup());
  });
  if (!why_not.empty()) GTEST_SKIP() << why_not;
}

// Each test begins with the default record on disk, so a test has to set only the fields it is
// about.
class Summary : public ConfigLoad {
 protected:
  void SetUp() override {
    ConfigLoad::SetUp();
    CURRENT_CONF(t(), 1);
  }
  // Stores a change to the record, then lets SHOW_CONFIG read and show it.
  void show(const std::function<void(SncRecord&)>& change) {
    // The change is made to the buffer, written, and the buffer wiped, so what appears on the
    // panel must come from the file. SHOW_CONFIG fills the buffer again, so a second call in the
    // same test builds on the record of the first.
    change(t().SNC);
    write_config(t());
    t().SNC = SncRecord{};  // SHOW_CONFIG reads the file, not the buffer
    SHOW_CONFIG(t());
  }
};

TEST_F(Summary, FrequencyShowsMinutesAboveSixtySeconds) {
  // The number is right-justified in three columns and the unit padded to ten, so a shorter text
  // wipes out a longer one from the case before. 900 seconds become 900 / 60 = 15 minutes, while
  // exactly 60 stay seconds.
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
  // The panel's field has 24 columns. A text of 16 characters plus the 8 of " Samples" just fills
  // it; at 17 that would make 25, so " Spls" is used. The longest case, with 9999 twice, is 19 + 5
  // = 24.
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
  // The count alone does not turn multi-file on: with the switch at 0, a stored 3 still shows Off.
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

TEST_F(Summary, NumbersKeepTheirFieldsAndTheLabelsBesideThem) {
  // The field has nine columns and a minus sign takes one of them. So -99999999 fits, while
  // -100000000 needs ten and is shown as nine asterisks.
  const struct {
    int32_t value;
    const char* shown;
  } cases[] = {{999999999, "999999999"},
               {1000000000, "*********"},
               {2000000000, "*********"},
               {-99999999, "-99999999"},
               {-100000000, "*********"}};
  for (const auto& c : cases) {
    show([&](SncRecord& r) {
      r.FS_SIZE = c.value;
      r.ITERATIONS = c.value;
    });
    // The 30 columns are 15 of label, 9 of number and 6 of unit, so a number running over its
    // field would spoil the text beside it.
    EXPECT_EQ(text(10, 41, 30), "Transfer Size :" + std::string(c.shown) + " Bytes") << c.value;
    EXPECT_EQ(text(11, 41, 30), "Samples       :" + std::string(c.shown) + std::string(6, ' '))
        << c.value;
    EXPECT_EQ(attr_at(10, 64), attr::panel) << c.value;
  }
}

TEST_F(Summary, EveryFieldAtItsPlaceAndTheWorkingCopiesFollow) {
  // The schedule switch is set in the globals, not in the record like the fields below; row 17
  // shows it as On.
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
    // Shown as month, day and two-digit year in eight columns, the month with a leading blank.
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

  // The test never sets these itself, and each expected value differs from the default, so they
  // must have been copied from the record during show().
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
