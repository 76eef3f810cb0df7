// The main menu loop of KRPROG and the run preparation of the Run pull-down (DO_WHAT):
// which keys do what, and in which order the checks stop a run.
#include "krprog/krprog.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/load_file.h"
#include "core/config_summary.h"
#include "core/results_record.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "krprog/main_screen.h"
#include "platform/records/le_codec.h"
#include "platform/screen/keys.h"
#include "tests/support/small_disk.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

constexpr const char* pull_down_text = "Make selection with cursor keys and press [ENTER]";

class MainMenu : public test::TesterTest {
 protected:
  std::string prompt() const { return std::string(clip(left_justify(text(24, 2, 76)))); }
  // The error window's last line, "Error Code n", centred at screen row 14 from column 15.
  static std::string code_line(const Screen& s) {
    return std::string(clip(left_justify(s.text(14, 15, 51))));
  }
};

TEST_F(MainMenu, EscOnlyBeepsAndAltDTogglesTheInformationLine) {
  size_t beeps_after_esc = 0;
  Attr bar_after_esc = 0;
  std::string info_on, info_off;
  term.keys({key::Esc}).then([&] {
    beeps_after_esc = con.sounds().size();
    bar_after_esc = attr_at(5, 5);
  });
  term.keys({key::AltD}).then([&] { info_on = text(22, 1, 80); });
  term.keys({key::AltD}).then([&] { info_off = text(22, 1, 80); });
  EXPECT_THROW(KRPROG(t()), ScriptEnded);  // still in the menu when the keys ran out

  EXPECT_TRUE(exists("work/korvalen.dat"));  // created without a word
  EXPECT_EQ(text(1, 37, 8), "Korvalen");
  EXPECT_EQ(beeps_after_esc, 1u);
  EXPECT_EQ(con.sounds().front().hz, 150);
  EXPECT_EQ(bar_after_esc, attr::menu_bar);  // the menu stays, bar on File
  EXPECT_NE(info_on.find("Memory = 536870912"), std::string::npos) << info_on;
  EXPECT_NE(info_on.find("Path = C:\\work"), std::string::npos) << info_on;
  EXPECT_EQ(info_off, std::string(80, ' '));
  EXPECT_EQ(con.sounds().size(), 1u);
}

TEST_F(MainMenu, RightOpensAPullDownAsEnterDoesAndUpDownMoveTheBar) {
  const struct {
    const char* item;
    std::vector<int> moves;
    int pointer_row;
  } cases[] = {
      {"Run", {key::Down, key::Down}, 9},
      {"Display", {key::Down, key::Down, key::Down, key::Down, key::Up}, 11},
  };
  for (const auto& c : cases) {
    Screen during, after;
    for (int k : c.moves) term.keys({k});
    term.keys({key::Right}).then([&] { during = screen(); });
    term.keys({key::Esc}).then([&] { after = screen(); });
    EXPECT_THROW(KRPROG(t()), ScriptEnded);
    t().results.close();
    t().config.close();

    EXPECT_EQ(during.at(c.pointer_row, 18).ch, U'►') << c.item;
    EXPECT_EQ(during.text(c.pointer_row, 22, 7), " Text  ") << c.item;
    EXPECT_EQ(during.text(c.pointer_row + 1, 22, 7), " Graph ") << c.item;
    EXPECT_EQ(during.at(c.pointer_row, 22).attr, attr::pulldown_bar) << c.item;
    EXPECT_EQ(during.at(c.pointer_row, 5).attr, attr::menu_bar) << c.item;
    EXPECT_EQ(clip(left_justify(during.text(24, 2, 76))), pull_down_text) << c.item;
    // Esc closed the pull-down: the menu box's frame is back and so is the main prompt.
    EXPECT_EQ(after.at(c.pointer_row, 18).ch, U'║') << c.item;
    EXPECT_EQ(after.text(c.pointer_row, 22, 7), "       ") << c.item;
    EXPECT_EQ(clip(left_justify(after.text(24, 2, 76))), "Main Menu") << c.item;
  }
}

TEST_F(MainMenu, ExitCleansUpAndEndsTheProgram) {
  CURRENT_CONF(t(), 1);
  CREATEFILE(t(), 1024, "}@1kb.llf");
  UPDCONFIG(t(), "iterations", "25");
  t().config.close();
  term.keys({key::End, key::Enter});
  KRPROG(t());
  EXPECT_TRUE(term.script_done());
  EXPECT_FALSE(exists("work/}@1kb.llf"));
  read_config(t());
  EXPECT_EQ(t().SNC.ITERATIONS, 0);
  EXPECT_EQ(t().SNC.FS_NAME, "none");
}

class ResultsFileAtStart : public MainMenu {
 protected:
  // The bytes of a results file made afresh (the data file, or the key file with "k01").
  std::string fresh(const std::string& ext) {
    {
      RecordFile made(path("to/fresh.dat"), sno_format());
      made.create();
    }
    return read("to/fresh." + ext);
  }
};

TEST_F(ResultsFileAtStart, AnEmptyResultsFileIsMadeAfreshAndAForeignOneIsLeftAlone) {
  const struct {
    const char* bytes;
    bool made_afresh;
  } cases[] = {{"", true}, {"results of another program\n", false}};
  for (const auto& c : cases) {
    write("work/korvalen.dat", c.bytes);
    std::string box;
    if (!c.made_afresh) term.then([&] { box = screen().text(12, 17, 47); }).keys({key::Esc});
    if (c.made_afresh) {
      G_OPENFILES(t());  // without a word: the script has no key for a stop box
      EXPECT_EQ(read("work/korvalen.dat"), fresh("dat"));
      EXPECT_EQ(t().results.records(), 0);
    } else {
      EXPECT_THROW(G_OPENFILES(t()), test::ProgramEnded);
      EXPECT_TRUE(clip(left_justify(box)).starts_with("'Cannot open korvalen - Error: ")) << box;
      EXPECT_EQ(read("work/korvalen.dat"), c.bytes);
    }
    EXPECT_TRUE(term.script_done()) << c.bytes;
    t().results.close();
  }
}

TEST_F(ResultsFileAtStart, AnEmptyKeyFileIsRebuilt) {
  {
    RecordFile f(path("work/korvalen.dat"), sno_format());
    f.create();
    for (int16_t n : {3, 1, 2}) {
      f.clear_buffer();
      le::put_i16(f.buffer, 48, n);
      f.add();
    }
  }
  const std::string keys = read("work/korvalen.k01");
  ASSERT_GT(keys.size(), fresh("k01").size());
  write("work/korvalen.k01", "");
  G_OPENFILES(t());
  EXPECT_EQ(t().results.error(), 0);
  EXPECT_EQ(read("work/korvalen.k01"), keys);
}

// A setup that can run: 1 Kb from C:\from\ to C:\to\, the load file made.
class RunPreparation : public MainMenu {
 protected:
  void SetUp() override {
    MainMenu::SetUp();
    draw_main_screen(con.screen());
    CURRENT_CONF(t(), 1);
    CREATEFILE(t(), 1024, "}@1kb.llf");
    UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
    UPDCONFIG(t(), "select_drv_b", "C:\\to\\");
  }
  SncRecord stored() {
    SncRecord keep = t().SNC;
    read_config(t());
    std::swap(keep, t().SNC);
    return keep;
  }
};

TEST_F(RunPreparation, CancellingTheUnsavedResultsQuestionChecksNothing) {
  UPDCONFIG(t(), "do_it", "new");
  UPDCONFIG(t(), "select_drv_a", "C:\\gone\\");     // a check would refuse it (120)
  std::filesystem::remove(path("work/}@1kb.llf"));  // and the load file would be made
  term.keys({key::Enter}).pause_ms(1).keys({'x'});
  DO_WHAT(t());
  EXPECT_TRUE(term.script_done());  // no error window waited for a key
  EXPECT_EQ(t().g.path_error, 0);
  EXPECT_FALSE(exists("work/}@1kb.llf"));
  EXPECT_EQ(stored().RESULTS_NAME, "new");
  EXPECT_EQ(prompt(), "Main Menu");
}

// The drive map changed since the location was set: its letter is gone. That is said as
// the DOS error, not as a full disk, and before anything is copied.
TEST_F(RunPreparation, ALocationOnADriveNoLongerMappedStopsWithTheDriveError) {
  for (const app::UpdateWord keyword :
       {app::UpdateWord("select_drv_a"), app::UpdateWord("select_drv_b")}) {
    UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
    UPDCONFIG(t(), "select_drv_b", "C:\\to\\");
    UPDCONFIG(t(), keyword, "N:\\");
    *dos = Dos(DriveMap{{'C', root}});  // N: unmapped
    std::string box;
    term.keys({key::Enter}).then([&] { box = screen().text(12, 17, 47); }).keys({key::Enter});
    DO_WHAT(t());
    const std::string_view word = keyword.word();
    EXPECT_TRUE(term.script_done()) << word;
    EXPECT_EQ(clip(left_justify(box)), "'Invalid Drive'") << word;
    EXPECT_EQ(t().g.from_short, 0) << word;
    EXPECT_EQ(t().g.to_short, 0) << word;
    EXPECT_FALSE(exists("from/}@1kb.llf")) << word;
    EXPECT_EQ(stored().RESULTS_NAME, "none") << word;  // no run
    EXPECT_EQ(prompt(), "Main Menu") << word;
  }
}

TEST_F(RunPreparation, AFailedCopyToTheFromLocationShowsTheStopBoxAndRunsNothing) {
  std::filesystem::create_directory(path("from/}@1kb.llf"));  // the copy's name is taken
  std::string box;
  term.keys({key::Enter}).then([&] { box = screen().text(12, 17, 47); }).keys({key::Enter});
  DO_WHAT(t());
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(clip(left_justify(box)), "'Access Denied at C:\\from\\'");  // and where
  const SncRecord c = stored();
  EXPECT_EQ(c.RESULTS_NAME, "none");
  EXPECT_EQ(c.RUN_DATE, 0);
  EXPECT_EQ(prompt(), "Main Menu");
}

// A run refused for lack of room on a small file system: the rules say where, and no copy
// of the load file stays at the From location. No room at the To location is found after
// the load file went to the From location: the refused run takes that copy back.
TEST_F(MainMenu, ARunWithoutRoomIsRefusedAndLeavesNoCopyAtTheFromLocation) {
  struct Case {
    const char* small;     // the directory on the small file system
    bool load_file_there;  // the load file is made before the run (or the run makes it)
    const char* code;
    uint8_t Globals::*flag;  // the shortage flag the run sets
  } cases[] = {
      {"from", true, "Error Code 110", &Globals::from_short},
      {"work", false, "Error Code 90", &Globals::work_short},
      {"to", true, "Error Code 100", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.small);
    t().g.from_short = t().g.to_short = t().g.work_short = 0;
    test::SmallDisk disk(path(c.small));
    if (!disk.mounted()) GTEST_SKIP() << "needs a tmpfs mount (root in a mount namespace)";
    std::filesystem::current_path(path("work"));  // into the small file system when it is
    draw_main_screen(con.screen());
    CURRENT_CONF(t(), 1);
    UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
    UPDCONFIG(t(), "select_drv_b", "C:\\to\\");
    if (c.load_file_there)
      CREATEFILE(t(), 2048000, "}@2048kb.llf");  // twice the small disk
    else
      UPDCONFIG(t(), "createfile", "2048000", "}@2048kb.llf");
    Screen during;
    // The copy would fail with a stop box, which takes no 'x'.
    term.keys({key::Enter}).then([&] { during = screen(); }).keys({'x'});
    DO_WHAT(t());
    EXPECT_TRUE(term.script_done());  // no stop box
    EXPECT_EQ(code_line(during), c.code);
    if (c.flag) {
      EXPECT_EQ(t().g.*c.flag, 1);
    }
    EXPECT_FALSE(exists("from/}@2048kb.llf"));
    EXPECT_EQ(exists("work/}@2048kb.llf"), c.load_file_there);
    read_config(t());
    EXPECT_EQ(t().SNC.RESULTS_NAME, "none");  // no run
    EXPECT_EQ(prompt(), "Main Menu");
    std::filesystem::remove(path("work/}@2048kb.llf"));
  }
}

// Run, Graph on a terminal that cannot show the graph: rule 60 names what is missing and
// the tester starts again. The load file was already copied to the From location; that
// copy is removed before the restart.
TEST_F(RunPreparation, AGraphRunTheTerminalCannotShowIsRefusedAndLeavesNoCopy) {
  struct Case {
    TerminalTraits traits;
    bool refused;
  } cases[] = {
      {{false, 16, 25, 80}, true},  // no UTF-8
      {{true, 0, 25, 80}, true},    // no colours
      {{true, 16, 24, 80}, true},   // too small
      {{true, 8, 25, 80}, false},   // an xterm of 8 colours is enough
  };
  for (const Case& c : cases) {
    term.set_traits(c.traits);
    Screen during;
    bool restarted = false;
    term.keys({key::Down, key::Enter}).then([&] { during = screen(); });
    if (c.refused)
      term.keys({'x'});
    else
      term.pause_ms(int64_t{24} * 3600 * 1000).keys({key::Enter});
    try {
      DO_WHAT(t());
    } catch (const Restart&) {
      restarted = true;
    }
    EXPECT_EQ(restarted, c.refused) << c.traits.colours;
    EXPECT_FALSE(exists("from/}@1kb.llf")) << c.traits.colours;
    EXPECT_EQ(t().g.no_graph_driver, 0);
    EXPECT_EQ(t().g.graph_mode, 0);
    if (c.refused) {
      EXPECT_EQ(code_line(during), "Error Code 60");
      std::string all;
      for (int r = 1; r <= Screen::rows; ++r) all += during.text(r);
      EXPECT_NE(all.find("Graphics need a UTF-8 colour terminal of 80 x 25."), std::string::npos);
    } else {
      EXPECT_EQ(stored().ACT_ITERS, stored().ITERATIONS);
    }
  }
}

// Bi-Directional and thresholds are refused for a graph run (rules 30 and 150).
TEST_F(RunPreparation, AGraphRunRefusesBiDirectionalAndThresholds) {
  struct Case {
    const char* word;
    const char* code;
  } cases[] = {{"direct_mode", "Error Code 30"}, {"thresholds", "Error Code 150"}};
  for (const Case& c : cases) {
    CURRENT_CONF(t(), 1);
    CREATEFILE(t(), 1024, "}@1kb.llf");
    UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
    UPDCONFIG(t(), "select_drv_b", "C:\\to\\");
    if (std::string_view(c.word) == "direct_mode")
      t().SNC.DIRECT_MODE = 1;
    else
      t().g.thresholds_on = 1;
    Screen during;
    term.keys({key::Down, key::Enter}).then([&] { during = screen(); }).keys({'x'});
    DO_WHAT(t());
    EXPECT_TRUE(term.script_done()) << c.word;
    EXPECT_EQ(code_line(during), c.code);
    EXPECT_FALSE(exists("from/}@1kb.llf")) << c.word;
    t().SNC.DIRECT_MODE = 0;
    t().g.thresholds_on = 0;
  }
}

// Display, Graph on a terminal that cannot show the graph starts the tester again without
// a word; on one that can, the graph view is still to come and its item beeps.
TEST_F(MainMenu, DisplayGraphRestartsWhereTheGraphCannotShow) {
  struct Case {
    TerminalTraits traits;
    bool restarted;
  } cases[] = {{{false, 16, 25, 80}, true}, {{true, 8, 25, 80}, false}};
  for (const Case& c : cases) {
    term.set_traits(c.traits);
    term.keys({key::Down, key::Enter});
    const size_t sounds = con.sounds().size();
    bool restarted = false;
    try {
      VIEW_WHAT(t());
    } catch (const Restart&) {
      restarted = true;
    }
    EXPECT_EQ(restarted, c.restarted);
    EXPECT_EQ(con.sounds().size() - sounds, c.restarted ? 0u : 1u);
    EXPECT_TRUE(term.script_done());
  }
}

}  // namespace
}  // namespace kr::app
