// krload's own start-up, lock, load files and run preparation: what it does with the file
// it finds under its configuration's name, how two programs share a directory, and the
// memory rule before a run.
#include "krload/krload.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "config/load_file.h"
#include "core/config_summary.h"
#include "core/program_lock.h"
#include "core/updconfig.h"
#include "krload/krload_variant.h"
#include "krload/main_screen.h"
#include "platform/screen/keys.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

// Runs krload's start-up and run preparation on real files in a test tree, with scripted keys in
// place of a user. A test queues its keys and callbacks first and then calls KRLOAD or DO_WHAT,
// which uses them up, so queue order is the order of events. Callbacks passed to term.then capture
// the screen or change files while krload waits for a key. Checks then compare the files left on
// disk with what was there before. KrloadRun adds a ready setup, so its tests can start at DO_WHAT
// without going through the menus.
class Krload : public test::TesterTest {
 protected:
  void SetUp() override {
    variant = &krload::krload_variant();
    TesterTest::SetUp();
    // The scripted number ends up in the load file's name, which is why a test below can expect
    // }@345678.llf exactly.
    rng = ScriptedRandom({345678});
  }
  // Takes 47 characters of the box's message row and strips the padding, so tests compare the bare
  // message.
  std::string box() const { return std::string(clip(left_justify(text(12, 17, 47)))); }
  // KRLOAD to its main menu and out through Exit.
  void start_and_exit() {
    // The keys must be queued before KRLOAD is called, since it returns only after Exit has been
    // chosen.
    term.keys({key::Down, key::Down, key::Enter});
    krload::KRLOAD(t());
  }
  SncRecord stored() {
    RecordFile f(path("work/krload.dat"), snc_format(112, 0));
    // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(f.open()) << f.error_text();
    EXPECT_TRUE(f.get(1));
    return decode_snc(f);
  }
  // A configuration file of krload's own with a setup in it, closed.
  void store_a_setup() {
    CURRENT_CONF(t(), 0);
    // The From location and the 25 iterations differ from an empty setup, so a start that kept the
    // old record would fail the checks for a blank path and 0.
    UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
    UPDCONFIG(t(), "iterations", 25);
    t().config.close();
  }
};

TEST_F(Krload, EveryStartBeginsWithAnEmptySetupInItsOwnFile) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"none there", [] {}},
      {"a setup of its own", [this] { store_a_setup(); }},
      {"its own, read only",
       [this] {
         store_a_setup();
         ::chmod(path("work/krload.dat").c_str(), 0444);
       }},
      {"its own, cut inside the record",
       [this] {
         store_a_setup();
         // The file is 48 bytes of header and one 112-byte record, so cutting it to 98 bytes
         // leaves 50 bytes of the record.
         std::filesystem::resize_file(path("work/krload.dat"), 48 + 50);
       }},
      {"an empty file", [this] { write("work/krload.dat", ""); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path("work/krload.dat"));
    c.make();
    start_and_exit();
    EXPECT_TRUE(term.script_done()) << c.what;
    // 160 bytes means exactly one record: a start that appended to the old file, or left the cut
    // one as it was, would give another size.
    EXPECT_EQ(std::filesystem::file_size(path("work/krload.dat")), 48u + 112u) << c.what;
    const SncRecord r = stored();
    EXPECT_EQ(r.FS_NAME.clipped(), "none") << c.what;
    EXPECT_TRUE(r.A_DRVPATH.blank()) << c.what;
    EXPECT_EQ(r.ITERATIONS, 0) << c.what;
    EXPECT_EQ(r.READ_WRITE, 1) << c.what;
    EXPECT_EQ(r.RESULTS_NAME.clipped(), "none") << c.what;
    EXPECT_FALSE(exists("work/krload.mem")) << c.what;
    // Closed so that the next case can remove and remake the file without this tester still
    // holding it open.
    t().config.close();
  }
}

TEST_F(Krload, AFileThatIsNotItsOwnIsLeftAloneAndTheBoxSaysWhy) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* why;
  };
  const Case cases[] = {
      {"the tester's configuration",
       [this] {
         // The default format has another record size than the 112 bytes krload uses. No record is
         // added, so the refusal has to come from the file's header alone.
         RecordFile tester_file(path("work/krload.dat"), snc_format());
         ASSERT_TRUE(tester_file.create());
       },
       "Bad Record Size"},
      {"a text file", [this] { write("work/krload.dat", "my notes, not a setup\n"); },
       "Not A Data File"},
      {"a directory", [this] { std::filesystem::create_directory(path("work/krload.dat")); },
       "Access Denied"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(path("work/krload.dat"));
    c.make();
    const bool directory = std::filesystem::is_directory(path("work/krload.dat"));
    const std::string before = directory ? "" : read("work/krload.dat");
    std::string shown;
    // The box is read while krload waits at it, then Esc gives up, which reaches the test as
    // ProgramEnded.
    term.then([&] { shown = box(); }).keys({key::Esc});
    EXPECT_THROW(krload::KRLOAD(t()), test::ProgramEnded) << c.what;
    EXPECT_EQ(shown, std::string("'Cannot start - krload.dat: ") + c.why + "'") << c.what;
    EXPECT_EQ(std::filesystem::is_directory(path("work/krload.dat")), directory) << c.what;
    if (!directory) {
      EXPECT_EQ(read("work/krload.dat"), before) << c.what;
    }
  }
}

TEST_F(Krload, EnterAfterTheFileWasMovedAwayStarts) {
  write("work/krload.dat", "someone else's");
  // The file moves while the box is still up, so the Enter queued next makes krload look again and
  // find the name free.
  term.then([&] { std::filesystem::rename(path("work/krload.dat"), path("work/mine.txt")); });
  term.keys({key::Enter});
  start_and_exit();
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(read("work/mine.txt"), "someone else's");
  EXPECT_EQ(stored().FS_NAME.clipped(), "none");
}

// Two krload in one directory would delete each other's load files; a tester beside a
// krload has files of its own.
TEST_F(Krload, ASecondKrloadInTheDirectoryIsRefusedATesterIsNot) {
  // A second tester on the same directory plays the krload that is already running, and it keeps
  // its lock to the end of the test.
  Tester first(Platform{con, *dos, mem, rng}, root + "/work", krload::krload_variant());
  hold_lock(first);
  ASSERT_TRUE(first.locked);

  std::string shown;
  term.then([&] { shown = box(); }).keys({key::Esc});
  EXPECT_THROW(krload::KRLOAD(t()), test::ProgramEnded);
  EXPECT_EQ(shown, "'Cannot open krload - Error: Files In Use'");
  // The lock is tried before the configuration is made, so a refused start leaves no krload.dat.
  EXPECT_FALSE(exists("work/krload.dat"));  // nothing of the first one's was touched

  // Built without the krload variant, this one gets its lock although the first krload still holds
  // its own.
  Tester krprog(Platform{con, *dos, mem, rng}, root + "/work");
  hold_lock(krprog);
  EXPECT_TRUE(krprog.locked);
}

TEST_F(Krload, LoadFilesAreWholeBlocksUnderARandomName) {
  CURRENT_CONF(t(), 0);
  // The name passed in is not used: the file is named from the random number, and its 1,024,000
  // bytes are 1000 blocks of 1024.
  CREATEFILE(t(), 1'024'000, "}@1024kb.llf");
  EXPECT_EQ(t().SNC.FS_NAME.clipped(), "}@345678.llf");
  EXPECT_EQ(read("work/}@345678.llf"), load_file_bytes(1'024'000));
  EXPECT_FALSE(exists("work/}@1024kb.llf"));
}

class KrloadRun : public Krload {
 protected:
  void SetUp() override {
    Krload::SetUp();
    CURRENT_CONF(t(), 0);
    write("work/}@1kb.llf", std::string(1024, '@'));
    UPDCONFIG(t(), "createfile", 1024, "}@1kb.llf");
    UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
    UPDCONFIG(t(), "select_drv_b", "C:\\to\\");
  }
  std::string code_line(const Screen& s) const {
    return std::string(clip(left_justify(s.text(14, 15, 51))));
  }
};

TEST_F(KrloadRun, TooLittleMemoryRefusesTheRunBeforeAnythingIsCopied) {
  mem.set(74'999);
  Screen during;
  // The callback keeps a copy of the error screen, because the space key then dismisses it and
  // DO_WHAT goes back to the main menu.
  term.then([&] { during = screen(); }).keys({' '});
  krload::DO_WHAT(t());
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(std::string(clip(left_justify(during.text(11, 15, 51)))),
            "Not enough memory to run Korvalen.");
  EXPECT_EQ(code_line(during), "Error Code 70");
  EXPECT_FALSE(exists("from/}@1kb.llf"));
  EXPECT_EQ(text(24, 2, 76), centred("Main Menu", 76));
}

// The memory the program may take shrinks while the load file is copied: the last rule
// check refuses the run, and the copy made for it goes again.
class MemoryGoneWithTheCopy final : public Memory {
 public:
  explicit MemoryGoneWithTheCopy(std::string copy) : copy_(std::move(copy)) {}
  // Worked out afresh at each call: 1 GB until the copy exists, 1,000 bytes from then on. The
  // early memory check passes and the one after the copy fails.
  uint64_t free_bytes() override { return std::filesystem::exists(copy_) ? 1'000 : 1ull << 30; }

 private:
  std::string copy_;
};

TEST_F(KrloadRun, ARunRefusedAfterTheCopyToTheFromLocationRemovesIt) {
  MemoryGoneWithTheCopy shrinking(path("from/}@1kb.llf"));
  // Memory reaches a tester through its Platform, so this test needs a tester of its own and has
  // to repeat the fixture's setup on it.
  Tester k(Platform{con, *dos, shrinking, rng}, root + "/work", krload::krload_variant());
  CURRENT_CONF(k, 0);
  UPDCONFIG(k, "createfile", 1024, "}@1kb.llf");
  UPDCONFIG(k, "select_drv_a", "C:\\from\\");
  UPDCONFIG(k, "select_drv_b", "C:\\to\\");
  Screen during;
  term.then([&] { during = screen(); }).keys({' '});
  krload::DO_WHAT(k);
  EXPECT_EQ(code_line(during), "Error Code 70");
  // Error Code 70 also appears when the run is refused early, but here the copy had to exist for
  // memory to drop, so its absence shows it was removed.
  EXPECT_FALSE(exists("from/}@1kb.llf"));
  EXPECT_TRUE(exists("work/}@1kb.llf"));  // the load file itself stays for the next run
}

}  // namespace
}  // namespace kr::app

namespace kr::app {
namespace {

// krload's file has no bucket: its block size lives in the working copy for as long as it
// runs, through every update of its setup, and shows in its panel.
TEST_F(Krload, ABlockSizeLastsThroughItsUpdatesAndShowsInThePanel) {
  draw_main_screen(con.screen(), krload::krload_main_screen);
  CURRENT_CONF(t(), 0);
  SHOW_CONFIG(t());
  EXPECT_EQ(text(9, 41, 35), std::string(35, ' '));
  t().g.cur_block_size = 1'048'576;
  UPDCONFIG(t(), "memvars");
  UPDCONFIG(t(), "iterations", 7);
  EXPECT_EQ(t().g.cur_block_size, 1'048'576);
  EXPECT_EQ(text(9, 41, 35), pad("Block Size    :  1048576 Bytes", 35));
  const std::string bytes = read("work/krload.dat");
  EXPECT_EQ(bytes.size(), 48u + 112u);  // the record as it always was
  EXPECT_EQ(stored().ITERATIONS, 7);
}

}  // namespace
}  // namespace kr::app
