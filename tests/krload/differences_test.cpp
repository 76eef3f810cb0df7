// Where krload differs from the tester, as one table run against both programs: the same
// step on each program's state, and what each shows for it.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "config/load_file.h"
#include "config/rules.h"
#include "config/setup_menu.h"
#include "core/program_lock.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "krload/krload_variant.h"
#include "krload/main_screen.h"
#include "run/clean_loc.h"
#include "run/do_it.h"
#include "run/prepare_run.h"
#include "tests/support/run_fixture.h"

namespace kr::app {
namespace {

// Runs each step of one table against two programs' state and compares the single string the step
// returns with the column for that program. The fixture first prepares a configuration and a drawn
// panel, for the tester or for krload. A step then queues its keys on the scripted terminal before
// it calls the program's function, because that function reads them while it runs. A callback
// queued with then() looks at the screen in the middle of the call, while a list or box is still
// up. What is left afterwards is read from the stored configuration, the screen or the files under
// work.
enum class Program { tester, krload };

// Declared ahead because a step takes the fixture by reference, while the fixture's parameter type
// in turn holds a Difference.
class BothPrograms;
struct Difference {
  const char* step;
  std::function<std::string(BothPrograms&)> run;  // what the step leaves to see
  const char* tester;
  const char* krload;
};
// GoogleTest finds this by argument lookup and prints a failing parameter by its step name.
void PrintTo(const Difference& d, std::ostream* os) {
  *os << d.step;
}

// The steps are lambdas outside the class, so the inherited members they use are made public again
// by the using-declaration below.
class BothPrograms : public test::RunTest,
                     public ::testing::WithParamInterface<std::tuple<Difference, Program>> {
 protected:
  void SetUp() override {
    if (program() == Program::krload) variant = &krload::krload_variant();
    RunTest::SetUp();
    // The numbers are scripted so that krload's load file names can be expected: the first gives
    // }@111111.llf, the second }@222222.llf. The tester names its files by size instead.
    rng = ScriptedRandom({111111, 222222});
    if (program() == Program::krload) draw_main_screen(screen_(), krload::krload_main_screen);
    CURRENT_CONF(t(), 1);
    SHOW_CONFIG(t());
  }

 public:
  using RunTest::configure, RunTest::copier, RunTest::end_key, RunTest::exists, RunTest::files_in,
      RunTest::load, RunTest::mem, RunTest::path, RunTest::records, RunTest::t, RunTest::term,
      RunTest::text, RunTest::write;
  Program program() const { return std::get<1>(GetParam()); }
  // Only queues the presses; they take effect when a program function later reads the keys.
  void downs(int n) {
    for (int i = 0; i < n; ++i) term.keys({key::Down});
  }
  // Searches the screen as it is at this moment, one row at a time, so a text that runs over two
  // rows is not found. To see a box, call it from a then() callback while the box is up.
  bool shows(std::string_view what) const {
    for (int row = 1; row <= Screen::rows; ++row)
      if (text(row, 1, 80).find(what) != std::string::npos) return true;
    return false;
  }
  Screen& screen_() { return t().p.screen(); }
  // Drops the blanks on both sides, so expected texts need no padding. Use text() where the column
  // position matters.
  std::string clipped(int row, int col, int len) const {
    return std::string(clip(left_justify(text(row, col, len))));
  }
  // Goes through read_config first, which means a step sees the stored record and not just values
  // left in memory. It also replaces what t().SNC held.
  SncRecord stored() {
    read_config(t());
    return t().SNC;
  }
  // A setup that passes every rule: 1 Kb from C:\from\ to C:\to\.
  void runnable() {
    // The file's name and its 1024 bytes agree with the createfile update on the next line; change
    // them together.
    write("work/}@1kb.llf", std::string(1024, '@'));
    UPDCONFIG(t(), "createfile", 1024, "}@1kb.llf");
    UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
    UPDCONFIG(t(), "select_drv_b", "C:\\to\\");
  }
  // The first row and the number of the Setup items the pull-down shows.
  std::string setup_items_shown() {
    // Counts matching rows, not different prefixes, so nine prefixes can give the tester's 11
    // items. With no match the answer is "row 0, 0 items".
    int first = 0, count = 0;
    for (int row = 1; row <= Screen::rows; ++row) {
      const std::string item = text(row, 23, 16);
      if (item.starts_with(" Transfer") || item.starts_with(" Samples") ||
          item.starts_with(" Frequency") || item.starts_with(" Read/Write") ||
          item.starts_with(" Direction") || item.starts_with(" Multi-File") ||
          item.starts_with(" Schedule") || item.starts_with(" Threshold") ||
          item.starts_with(" Block Size")) {
        // Rows start at 1, which leaves 0 free to mean that none has been found yet.
        if (first == 0) first = row;
        ++count;
      }
    }
    return "row " + std::to_string(first) + ", " + std::to_string(count) + " items";
  }
  // Gives the load files only, joined by blanks, and an empty string when there are none.
  std::string work_files() {
    std::string names;
    for (const std::string& n : files_in("work"))
      if (n.starts_with("}@")) names += (names.empty() ? "" : " ") + n;
    return names;
  }
};

const Difference differences[] = {
    {"a size chosen: the load file's name and the panel",
     [](BothPrograms& f) {
       // The panel's nine columns are compared with their padding: two blanks before 1024000, five
       // before 1000.
       f.downs(10);
       f.term.keys({key::Enter});
       TRANS_SIZE(f.t());
       return std::string(f.stored().FS_NAME.clipped()) + f.text(10, 56, 9);
     },
     "}@1024kb.llf  1024000", "}@111111.llf     1000"},
    {"a second size chosen: the load files left",
     [](BothPrograms& f) {
       // Two choices in a row: only the second one's file may be left, so the first must have been
       // removed.
       f.term.keys({key::Enter});
       TRANS_SIZE(f.t());
       f.term.keys({key::Down, key::Enter});
       TRANS_SIZE(f.t());
       return f.work_files();
     },
     "}@2kb.llf", "}@222222.llf"},
    {"a size that is no whole number of blocks: the file's length",
     [](BothPrograms& f) {
       CREATEFILE(f.t(), 1000, "}@other.llf");
       // The file is looked up by the name stored in SNC, whatever CREATEFILE made of the one
       // passed in.
       return std::to_string(
           std::filesystem::file_size(f.path("work/" + std::string(f.t().SNC.FS_NAME.clipped()))));
     },
     "1000", "1000"},
    {"the Transfer Size list's row 18",
     [](BothPrograms& f) {
       std::string row18;
       f.term.then([&] { row18 = f.text(18, 31, 7); }).keys({key::Esc});
       TRANS_SIZE(f.t());
       return row18;
     },
     "-Other-", "═══════"},
    {"the Setup pull-down",
     [](BothPrograms& f) {
       std::string shown;
       f.term.then([&] { shown = f.setup_items_shown(); }).keys({key::Esc});
       CONFIG_MENU(f.t());
       return shown;
     },
     "row 7, 11 items", "row 5, 10 items"},
    {"Setup with a run's results unsaved",
     [](BothPrograms& f) {
       // Makes "new" the unsaved result. The tester asks, and N turns the name into "blank";
       // krload never asks, so the name stays.
       UPDCONFIG(f.t(), "do_it", "new");
       bool asked = false;
       f.downs(3);
       f.term.keys({key::Enter}).then([&] { asked = f.shows("Results have not been saved!"); });
       // The question takes away keys typed ahead of it.
       f.term.pause_ms(1).keys({'N', key::Esc, key::Esc});
       CONFIG_MENU(f.t());
       return std::string(asked ? "asked" : "silent") + "|" +
              std::string(f.stored().RESULTS_NAME.clipped());
     },
     "asked|blank", "silent|new"},
    {"Read Only chosen: the To location shown",
     [](BothPrograms& f) {
       f.term.keys({key::Down, key::Enter});
       SELRWMODE(f.t());
       return f.text(8, 46, 5);
     },
     "NUL: ", "NUL  "},
    {"the Multi-File picker left",
     [](BothPrograms& f) {
       f.term.keys({key::Enter});
       CACHE_PROMPT(f.t());
       return f.clipped(24, 2, 76);
     },
     "Make selection with cursor keys and press [ENTER]", "Main Menu"},
    {"40,000 samples entered",
     [](BothPrograms& f) {
       f.term.type("40000").keys({key::Enter, key::Esc});
       ITERATIONS(f.t());
       return std::to_string(f.stored().ITERATIONS);
     },
     "0", "40000"},
    {"the prompt set with the cursor shown",
     [](BothPrograms& f) {
       // Switched on first, so that "hidden" can only come from STATUS and not from the starting
       // state.
       f.screen_().cursor.visible = true;
       STATUS(f.t(), "main");
       return std::string(f.screen_().cursor.visible ? "shown" : "hidden");
     },
     "hidden", "shown"},
    {"the prompt set with the information line on",
     [](BothPrograms& f) {
       f.t().g.info_line_on = 1;
       STATUS(f.t(), "main");
       // Cut to the eight characters of the label, since the figure behind it is not fixed. An
       // empty row gives an empty string.
       return f.clipped(22, 1, 80).substr(0, 8);
     },
     "Memory =", ""},
    {"the panel's Threshold row and bottom block",
     [](BothPrograms& f) { return f.text(18, 52, 3) + "|" + f.text(23, 13, 3); }, "Off|New",
     "   |   "},
    {"the update for the Other size",
     [](BothPrograms& f) {
       UPDCONFIG(f.t(), "usersize", 5000, "}@other.llf");
       const SncRecord c = f.stored();
       return std::to_string(c.FS_SIZE) + " " + std::string(c.FS_NAME.clipped());
     },
     "5000 }@other.llf", "0 none"},
    {"the update for a comment",
     [](BothPrograms& f) {
       UPDCONFIG(f.t(), "take_note", "note");
       return std::string(f.stored().RESULTS_NAME.clipped());
     },
     "note", "none"},
    {"the update for a save",
     [](BothPrograms& f) {
       UPDCONFIG(f.t(), "save_select", "saved", "RUN1");
       const SncRecord c = f.stored();
       return std::string(c.RESULTS_NAME.clipped()) + "/" + std::string(c.SAVED_AS.clipped());
     },
     "saved/RUN1", "saved/"},
    {"74,999 bytes of memory free",
     [](BothPrograms& f) {
       // Everything else passes the rules, so the 70 can only come from the memory. With the next
       // step it pins krload's limit: 74,999 is refused, 75,000 is enough.
       f.runnable();
       f.mem.set(74'999);
       return std::to_string(CONF_RULES(f.t()));
     },
     "0", "70"},
    {"75,000 bytes of memory free",
     [](BothPrograms& f) {
       f.runnable();
       f.mem.set(75'000);
       return std::to_string(CONF_RULES(f.t()));
     },
     "0", "0"},
    {"no size chosen: the error's second line",
     [](BothPrograms& f) {
       // runnable() is left out on purpose: with no size chosen, CONF_RULES returns the error
       // whose box is read here. The two texts differ in one word, and that word is what the step
       // pins.
       std::string line;
       f.term.then([&] { line = f.clipped(12, 14, 53); }).keys({' '});
       ERR_SCR(f.t(), CONF_RULES(f.t()));
       return line;
     },
     "select a Transfer Size from the \"Setup\" menu option.",
     "select a Transfer Size form the \"Setup\" menu option."},
    {"the next start: the From location",
     [](BothPrograms& f) {
       UPDCONFIG(f.t(), "select_drv_a", "C:\\from\\");
       // Closing the configuration and loading it again stands for a new start; the tester still
       // has the location, krload comes up without it.
       f.t().config.close();
       CURRENT_CONF(f.t(), 0);
       return std::string(f.t().SNC.A_DRVPATH.clipped());
     },
     "C:\\from\\", ""},
    {"the configuration file and the lock",
     [](BothPrograms& f) {
       hold_lock(f.t());
       // Looks for both programs' file names each time, so a file belonging to the other program
       // would show up too. The sizes make a changed record layout fail here.
       std::string seen;
       for (const char* name :
            {"krconfig.dat", "krconfig.mem", "krload.dat", "korvalen.lck", "krload.lck"})
         if (f.exists(std::string("work/") + name))
           seen += std::string(seen.empty() ? "" : " ") + name + " " +
                   std::to_string(std::filesystem::file_size(f.path(std::string("work/") + name)));
       return seen;
     },
     "krconfig.dat 234 krconfig.mem 248 korvalen.lck 0", "krload.dat 160 krload.lck 0"},
    {"the run's preparation: the prompt while it checks",
     [](BothPrograms& f) {
       f.runnable();
       UPDCONFIG(f.t(), "select_drv_b", "Q:\\");  // a drive that maps nowhere: a stop box
       std::string prompt;
       f.term.then([&] { prompt = f.clipped(24, 2, 76); }).keys({key::Enter});
       prepare_run(f.t());
       return prompt;
     },
     "Please wait ... verifying setup...", "Make selection with cursor keys and press [ENTER]"},
    {"a run of three samples: what is kept",
     [](BothPrograms& f) {
       f.configure({.iterations = 3});
       f.end_key();
       DO_IT(f.t());
       // The file is checked first, so records() is not called when there is none. krload still
       // counts its three samples.
       return (f.exists("work/korvalen.dat") ? std::to_string(f.records().size()) + " records"
                                             : std::string("no results")) +
              ", " + std::to_string(f.stored().ACT_ITERS) + " taken";
     },
     "3 records, 3 taken", "no results, 3 taken"},
    {"a copy that fails: the stop box",
     [](BothPrograms& f) {
       f.configure({.iterations = 1});
       f.copier->real = true;
       // Removed after configure(), so the copy that is now really made finds no source.
       std::filesystem::remove(f.path("from/}@1kb.llf"));
       std::string box;
       // Past the look for keys typed during the copy, to the stop box.
       f.term.pause_ms(10).then([&] { box = f.clipped(12, 17, 47); }).keys({key::Enter});
       f.end_key();
       DO_IT(f.t());
       return box;
     },
     "'Access Error - Check ARLs'", "'File Not Found'"},
    {"a run abandoned: the load file and the From copy",
     [](BothPrograms& f) {
       // The interval leaves a wait between samples in which the x arrives; Y then confirms the
       // question.
       f.configure({.iterations = 3, .intervals = 10});
       f.write("work/}@1kb.llf", f.load);
       f.term.pause_ms(1000).keys({'x'}).pause_ms(10).keys({'Y'});
       // Abandoning a run leaves DO_IT by a Restart exception, caught here so that the files can
       // still be looked at.
       try {
         DO_IT(f.t());
       } catch (const Restart&) {
       }
       return std::string(f.exists("work/}@1kb.llf") ? "kept" : "gone") + "|" +
              (f.exists("from/}@1kb.llf") ? "kept" : "gone");
     },
     "kept|gone", "gone|gone"},
    {"Exit: the results and the setup",
     [](BothPrograms& f) {
       f.runnable();
       CLEAN_LOC(f.t());
       return std::string(f.exists("work/korvalen.dat") ? "results emptied" : "no results") + "|" +
              std::string(f.stored().A_DRVPATH.clipped()) + "|" + f.work_files();
     },
     "results emptied||", "no results|C:\\from\\|"},
};

TEST_P(BothPrograms, TheStepShowsWhatTheProgramShows) {
  const Difference& d = std::get<0>(GetParam());
  const std::string seen = d.run(*this);
  EXPECT_EQ(seen, program() == Program::tester ? d.tester : d.krload);
}

INSTANTIATE_TEST_SUITE_P(Differences, BothPrograms,
                         ::testing::Combine(::testing::ValuesIn(differences),
                                            ::testing::Values(Program::tester, Program::krload)),
                         [](const auto& p) {
                           // Combine varies the program fastest, so two neighbouring indexes share
                           // a row: index 5 is step2_krload. The 2 is the number of programs, and
                           // adding a row in the middle renumbers the later tests. The step texts
                           // cannot serve as names, which allow no blanks or punctuation.
                           return "step" + std::to_string(p.index / 2) +
                                  (std::get<1>(p.param) == Program::tester ? "_tester" : "_krload");
                         });

}  // namespace
}  // namespace kr::app
