#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "config/save_check.h"
#include "core/config_summary.h"
#include "core/kept_files.h"
#include "core/status.h"
#include "krprog/krprog.h"
#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "results/retrieve.h"
#include "results/save_as.h"
#include "tests/support/free_space_reading.h"
#include "tests/support/small_disk.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

// The order matches set_ext entry by entry (korvalen.dat with .KRD, krconfig.dat with .hdr),
// because working_bytes() and set_bytes() are compared as whole vectors. Change both lists
// together.
const std::vector<std::string> working = {"korvalen.dat", "korvalen.k01", "krconfig.dat",
                                          "krconfig.mem"};
const std::vector<std::string> set_ext = {".KRD", ".k01", ".hdr", ".mem"};

// A working set of three bi-directional samples made under a Read Only setup, unsaved.
class SaveRetrieve : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(t().p.screen());
    CURRENT_CONF(t(), 1);
    SncRecord& c = t().SNC;
    c.FS_NAME = "}@64kb.llf";
    c.FS_SIZE = 65536;
    c.A_DRVPATH = "C:\\from\\";
    c.B_DRVPATH = "NUL";
    c.READ_WRITE = 0;
    c.DIRECT_MODE = 1;
    c.RANDOMIZE = 1;
    c.ITERATIONS = 3;
    c.INTERVALS = 120;
    c.RUN_DATE = day_number(2026, 12, 20);
    // Despite its name this field holds the state of the results, not a file name: the tests here
    // meet "none", "new", "note" and "saved" in it.
    c.RESULTS_NAME = "new";
    c.COMMENTS = "first run";
    write_config(t());
    SHOW_CONFIG(t());
    t().results.create();
    for (int16_t n = 1; n <= 3; ++n) {
      SnoRecord r;
      r.RECNO = n;
      r.W_HOWLONG = n;
      // encode() fills the results file's record buffer and add() appends it, so the two must stay
      // in this order for every record.
      encode(r, t().results);
      t().results.add();
    }
    t().results.close();
    t().config.close();
  }
  std::vector<std::string> working_bytes() const {
    std::vector<std::string> b;
    for (const std::string& f : working) b.push_back(read("work/" + f));
    return b;
  }
  std::vector<std::string> set_bytes(const std::string& base) const {
    std::vector<std::string> b;
    for (const std::string& e : set_ext) b.push_back(read(base + e));
    return b;
  }
  // Save As with a name typed behind the preset "C:\work\".
  void save_as(const std::string& typed) {
    // The keys are queued first because SAVE_SELECT does not return until the window has been
    // answered.
    term.type(typed).keys({key::Enter});
    SAVE_SELECT(t());
  }
  // A working set as Exit leaves it.
  void reset_working_set() {
    // Creating the results again empties them, so the three records of SetUp() are gone and a
    // later retrieve has something to bring back.
    t().results.create();
    t().results.close();
    CURRENT_CONF(t(), 1);
    SHOW_CONFIG(t());
  }
  std::string message_line() const { return text(15, 9, 30); }  // Retrieve's
  std::string status_word() {
    // Reads the stored configuration back into SNC, so the word is what reached the disk. Changes
    // to SNC not yet written are lost here, and checks of SAVED_AS placed after this call see the
    // stored value too.
    read_config(t());
    return std::string(t().SNC.RESULTS_NAME.clipped());
  }
};

TEST_F(SaveRetrieve, SaveAsWritesByteCopiesOfTheWorkingFiles) {
  std::filesystem::create_directory(path("work/V1.0"));
  std::filesystem::create_directory(path("work/.kr"));
  struct Case {
    const char* typed;
    const char* set;  // where the set lands
    const char* saved_as;
    bool asked = false;  // one of its names is taken: the question comes first
  } cases[] = {
      {"RUN1", "work/RUN1", "RUN1.KRD"},
      {"V1.0\\RUN1", "work/V1.0/RUN1", "RUN1.KRD"},
      {".kr\\RUN2.XYZ", "work/.kr/RUN2", "RUN2.KRD"},
      // The working files' own names (korvalen.k01, krconfig.mem): asked, and the copies
      // onto themselves change nothing.
      {"korvalen", "work/korvalen", "korvalen.KRD", true},
      {"krconfig", "work/krconfig", "krconfig.KRD", true},
  };
  Screen window;
  term.then([&] { window = screen(); });
  for (const Case& c : cases) {
    t().SNC.RESULTS_NAME = "new";
    write_config(t());
    const std::vector<std::string> before = working_bytes();
    std::string question;
    term.type(c.typed).keys({key::Enter});
    if (c.asked) term.then([&] { question = text(14, 24, 35); }).keys({'y'});
    SAVE_SELECT(t());
    if (c.asked) {
      EXPECT_EQ(question, centred("File name exists! Overwrite? (Y/N)", 35)) << c.typed;
    }
    EXPECT_EQ(set_bytes(c.set), working_bytes()) << c.typed;
    EXPECT_EQ(working_bytes()[0], before[0]) << c.typed;
    EXPECT_EQ(working_bytes()[1], before[1]) << c.typed;
    EXPECT_EQ(working_bytes()[3], before[3]) << c.typed;
    EXPECT_EQ(status_word(), "saved");
    EXPECT_EQ(t().SNC.SAVED_AS, c.saved_as);
    EXPECT_EQ(text(23, 13, 42), pad(c.saved_as, 42));
    EXPECT_EQ(text(24, 2, 76), centred("Make selection with cursor keys and press [ENTER]", 76));
  }
  EXPECT_EQ(window.at(11, 21).ch, U'╔');
  EXPECT_EQ(window.at(11, 21).attr, 0x2F);
  EXPECT_EQ(window.text(12, 30, 24), "Save current results as:");
  EXPECT_EQ(window.text(13, 27, 30), pad("C:\\work\\", 30));
  EXPECT_EQ(window.text(15, 31, 22), "Press F5 for directory");
  EXPECT_EQ(window.text(24, 2, 76), centred("Enter a filename and press [ENTER]", 76));
  EXPECT_EQ(window.at(12, 62).attr, attr::shadow);
}

TEST_F(SaveRetrieve, SavingOverAnExistingSetAsksFirst) {
  save_as("RUN1");
  const std::vector<std::string> first = set_bytes("work/RUN1");
  t().results.create();  // other results under the same name
  t().results.close();
  Screen asked, refused;
  term.type("RUN1").keys({key::Enter}).then([&] { asked = screen(); }).keys({'n'});
  // The pause separates the 'n' from the capture, so that the screen is taken after the answer has
  // been handled; Esc then leaves the window without saving.
  term.pause_ms(1).then([&] { refused = screen(); }).keys({key::Esc});
  SAVE_SELECT(t());
  EXPECT_EQ(asked.text(14, 24, 35), centred("File name exists! Overwrite? (Y/N)", 35));
  EXPECT_EQ(refused.text(14, 24, 35), std::string(35, ' '));
  EXPECT_EQ(refused.text(13, 27, 30), pad("C:\\work\\", 30));  // the preset is back
  EXPECT_EQ(set_bytes("work/RUN1"), first);

  term.type("RUN1").keys({key::Enter, 'y'});
  SAVE_SELECT(t());
  EXPECT_EQ(set_bytes("work/RUN1"), working_bytes());
  // The first set held three records and the new one none, so the data files must differ if the
  // 'y' really replaced them.
  EXPECT_NE(set_bytes("work/RUN1")[0], first[0]);
}

TEST_F(SaveRetrieve, AFailedSaveKeepsTheStatusAndSaysWhy) {
  std::filesystem::create_directory(path("work/RUN2.hdr"));  // the configuration's copy fails
  struct Case {
    const char* typed;
    const char* message;  // empty: any error text
  } cases[] = {
      {"nodir\\RUN1", "Path Not Found"},
      {"RUN2", ""},  // the results could be copied, the configuration not
  };
  for (const Case& c : cases) {
    Screen failed;
    term.type(c.typed).keys({key::Enter});
    if (exists(std::string("work/") + c.typed + ".hdr")) term.keys({'y'});  // a name taken: asked
    term.then([&] { failed = screen(); }).keys({key::Esc});
    SAVE_SELECT(t());
    const std::string message = failed.text(14, 24, 35);
    if (*c.message) {
      EXPECT_EQ(message, centred(c.message, 35)) << c.typed;
    }
    EXPECT_NE(message, std::string(35, ' ')) << c.typed;
    // The panel refreshed behind the window does not show through it.
    EXPECT_EQ(failed.text(16, 22, 39), repeated("═", 39)) << c.typed;
    EXPECT_EQ(term.bells(), &c - cases + 1);
    EXPECT_EQ(status_word(), "new") << c.typed;  // Exit still asks
    EXPECT_EQ(t().SNC.SAVED_AS, "New");
    EXPECT_EQ(text(23, 13, 42), pad("New", 42));
    // No part of a set is left: the results' copies were never put in place.
    EXPECT_FALSE(exists("work/RUN2.KRD"));
    EXPECT_FALSE(exists("work/RUN2.k01"));
  }
}

// Any of the four names taken is asked about, whatever holds it: a user's own file there is
// replaced only on a Y. A name that is a link is refused outright, and what it points to
// (outside the directory too) stays as it was.
TEST_F(SaveRetrieve, EveryTakenNameIsAskedAboutAndALinkIsRefused) {
  std::filesystem::create_directory(path("elsewhere"));
  write("elsewhere/private", "a user's private file");
  ::chmod(path("elsewhere/private").c_str(), 0600);
  struct Case {
    const char* file;  // what stands there before the save, in work/
    bool link;         // a link to elsewhere/private
  } cases[] = {
      {"plan.hdr", false},
      {"plan.mem", false},
      {"plan.k01", false},
      {"LNK2.k01", true},
  };
  for (const Case& c : cases) {
    const std::string file = std::string("work/") + c.file;
    if (c.link)
      std::filesystem::create_symlink(path("elsewhere/private"), path(file));
    else
      write(file, "the user's own file");
    const std::string base = std::string(c.file).substr(0, 4);
    Screen shown;
    const int bells = term.bells();
    term.type(base).keys({key::Enter}).then([&] { shown = screen(); }).keys({'n'});
    term.pause_ms(1).keys({key::Esc});
    SAVE_SELECT(t());
    const std::string message = shown.text(14, 24, 35);
    if (c.link) {
      EXPECT_EQ(message, centred("A file of that name is a link", 35)) << c.file;
      EXPECT_EQ(term.bells(), bells + 1) << c.file;
      EXPECT_TRUE(std::filesystem::is_symlink(path(file))) << c.file;
    } else {
      EXPECT_EQ(message, centred("File name exists! Overwrite? (Y/N)", 35)) << c.file;
      EXPECT_EQ(read(file), "the user's own file") << c.file;
    }
    EXPECT_FALSE(exists("work/" + base + ".KRD")) << c.file;
    EXPECT_EQ(read("elsewhere/private"), "a user's private file") << c.file;
    EXPECT_EQ(status_word(), "new") << c.file;
    std::filesystem::remove(path(file));
  }
}

// A save nobody can be asked about (--run --save) replaces only a whole set this program
// saved: any other file under one of the four names, or a link, refuses the name.
TEST_F(SaveRetrieve, AnUnattendedSaveReplacesOnlyAWholeSetOfOurs) {
  save_as("OURS");
  ASSERT_EQ(status_word(), "saved");
  std::filesystem::create_directory(path("elsewhere"));
  write("elsewhere/private", "a user's private file");
  struct Case {
    const char* what;
    std::function<void()> make;
    int code;
  } cases[] = {
      {"nothing there", [] {}, err::ok},
      {"a whole set of ours", [] {}, err::ok},
      {"a user's plan.hdr", [&] { write("work/plan.hdr", "mine"); }, err::access_denied},
      {"a user's plan.mem", [&] { write("work/plan.mem", "mine"); }, err::access_denied},
      {"our data beside a user's text",
       [&] {
         std::filesystem::copy_file(path("work/OURS.KRD"), path("work/plan.KRD"));
         write("work/plan.hdr", "mine");
       },
       err::access_denied},
      {"a link",
       [&] { std::filesystem::create_symlink(path("elsewhere/private"), path("work/plan.k01")); },
       err::access_denied},
  };
  for (const Case& c : cases) {
    for (const char* e : {"KRD", "k01", "hdr", "mem"})
      std::filesystem::remove(path(std::string("work/plan.") + e));
    c.make();
    const std::string name = std::string(c.what) == "a whole set of ours" ? "OURS" : "plan";
    EXPECT_EQ(set_name_status(t(), name).code, c.code) << c.what;
  }
  EXPECT_EQ(read("elsewhere/private"), "a user's private file");
}

// Killed outright (a real child, SIGKILL) once the set is staged and before it is in place:
// the working results are still unsaved, as nothing of the set is there yet, and the next
// start removes what the save left beside the names.
TEST_F(SaveRetrieve, ASaveKilledBeforeItsSetIsInPlaceLeavesTheResultsUnsaved) {
  const auto names_in_work = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path("work")))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = names_in_work();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    files::StagedFiles set(working_file(t(), staging_journal));
    const bool staged = stage_set(t(), "C:\\work\\RUN1.KRD", set).ok();
    (void)!::write(ready[1], staged ? "y" : "n", 1);
    ::pause();  // killed here
    ::_exit(0);
  }
  ::close(ready[1]);
  char staged = 0;
  ASSERT_EQ(::read(ready[0], &staged, 1), 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int ws = 0;
  ASSERT_EQ(::waitpid(child, &ws, 0), child);
  ASSERT_EQ(staged, 'y');
  t().config.close();
  EXPECT_EQ(status_word(), "new");
  EXPECT_EQ(t().SNC.SAVED_AS.clipped(), "New");
  EXPECT_GT(names_in_work().size(), before.size());  // the staged files and the journal
  t().config.close();
  t().results.close();
  G_OPENFILES(t());
  std::vector<std::string> after = names_in_work();
  // The directory's lock and its owner file, held from the opening on.
  for (const char* lock : {"korvalen.lck", "korvalen.lck.own"})
    after.erase(std::remove(after.begin(), after.end(), lock), after.end());
  EXPECT_EQ(after, before);
}

// Sets or clears a file's immutable flag; false where the file system or the user cannot.
bool set_immutable(const std::string& file, bool on) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

// An older set whose configuration cannot be replaced (immutable): the save fails with the
// error of the step that failed, and the data and key files already put in place give way
// to the older ones again: the older set stands whole, nothing beside it.
TEST_F(SaveRetrieve, ASaveThatCannotReplaceOneFileLeavesTheOlderSetWhole) {
  save_as("RUN1");
  const std::vector<std::string> old_set = set_bytes("work/RUN1");
  if (!set_immutable(path("work/RUN1.hdr"), true))
    GTEST_SKIP() << "needs a file system with the immutable flag, and the right to set it";
  t().results.create();  // other results under the same name
  t().results.close();
  t().SNC.RESULTS_NAME = "new";
  write_config(t());
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path("work")))
    names.push_back(e.path().filename().string());
  Screen failed;
  term.type("RUN1").keys({key::Enter, 'y'}).then([&] { failed = screen(); }).keys({key::Esc});
  SAVE_SELECT(t());
  set_immutable(path("work/RUN1.hdr"), false);
  EXPECT_EQ(failed.text(14, 24, 35), centred("Access Denied", 35));
  EXPECT_EQ(set_bytes("work/RUN1"), old_set);
  std::vector<std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(path("work")))
    after.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, names);
  EXPECT_EQ(status_word(), "new");
}

// Saving onto a full disk: wherever the disk fills, among the set's four files, no part of
// the new set is left and the older set of that name stays as it was, its mode with it.
TEST_F(SaveRetrieve, ASaveOntoAFullDiskIsAllOrNothing) {
  std::filesystem::create_directory(path("work/sets"));
  // 32k is eight pages: four for the old set and four for a new one written while the old still
  // exists, which the final save below needs.
  test::SmallDisk disk(path("work/sets"), "32k");
  if (!disk.mounted()) GTEST_SKIP() << "needs a tmpfs mount (root in a mount namespace)";
  constexpr uint64_t page = 4096;  // each file of this small set takes one page
  save_as("sets\\RUN1");
  ASSERT_EQ(status_word(), "saved");
  ::chmod(path("work/sets/RUN1.KRD").c_str(), 0600);
  const std::vector<std::string> old_set = set_bytes("work/sets/RUN1");
  const auto names_in_sets = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path("work/sets")))
      names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before lists are compared.
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> old_names = names_in_sets();
  // Other results, so that a set saved whole would differ from the old one.
  t().results.create();
  t().results.close();
  t().SNC.COMMENTS = "second run";
  write_config(t());
  // A new set needs four pages, so 0 to 3 free pages make the save run out at a different file
  // each time. Even three must fail, as the old set's pages may not be reused before the new set
  // is complete.
  for (uint64_t free_pages = 0; free_pages < 4; ++free_pages) {
    t().SNC.RESULTS_NAME = "new";
    write_config(t());
    const uint64_t room = test::statvfs_free(path("work/sets"));
    // Guards the unsigned subtraction below, which would wrap to a huge filler size if less room
    // were left than the case wants.
    ASSERT_GE(room, free_pages * page);
    // The filler takes all but the wanted pages: with 16384 bytes free and free_pages at 2 it is
    // 8192 bytes long. It is removed at the end of each pass so the next one measures the full
    // room again.
    write("work/sets/filler", std::string(room - free_pages * page, 'f'));
    ASSERT_EQ(test::statvfs_free(path("work/sets")), free_pages * page);
    Screen failed;
    // The name is taken already, so 'y' answers the overwrite question before the copying starts
    // and fails.
    term.type("sets\\RUN1").keys({key::Enter, 'y'}).then([&] { failed = screen(); });
    term.keys({key::Esc});
    SAVE_SELECT(t());
    EXPECT_EQ(failed.text(14, 24, 35), centred("Disk Full", 35)) << free_pages;
    EXPECT_EQ(set_bytes("work/sets/RUN1"), old_set) << free_pages;
    std::vector<std::string> now = names_in_sets();
    // The filler belongs to the test, and old_names was taken before it existed.
    now.erase(std::remove(now.begin(), now.end(), "filler"), now.end());
    EXPECT_EQ(now, old_names) << free_pages;  // nothing half made beside them
    EXPECT_EQ(status_word(), "new") << free_pages;
    std::filesystem::remove(path("work/sets/filler"));
  }
  struct stat st {};
  ASSERT_EQ(::stat(path("work/sets/RUN1.KRD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // With the filler gone the same keys must now succeed, which shows that the failures above came
  // from the lack of room alone.
  term.type("sets\\RUN1").keys({key::Enter, 'y'});
  SAVE_SELECT(t());
  EXPECT_EQ(set_bytes("work/sets/RUN1"), working_bytes());
  EXPECT_NE(set_bytes("work/sets/RUN1"), old_set);
  EXPECT_EQ(names_in_sets(), old_names);
  ASSERT_EQ(::stat(path("work/sets/RUN1.KRD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // a replaced file keeps its mode
  EXPECT_EQ(status_word(), "saved");
}

TEST_F(SaveRetrieve, ANameTooLongForTheSetsFilesIsRefused) {
  // Typed behind the preset "C:\work\" (8 characters): a base name of 188 makes the data file's
  // name 200 long, the longest a name may be; the entry itself holds 8 + 192.
  struct Case {
    size_t base;
    bool saved;
  } cases[] = {{192, false}, {189, false}, {188, true}};
  // The accepted length comes last, since its files would otherwise be found by the refused cases,
  // which expect no name starting with 'M'. One character over the limit already fails: 8 + 189 +
  // 4 for ".KRD" is 201.
  for (const Case& c : cases) {
    const std::string base(c.base, 'M');
    Screen shown;
    term.keys({key::End}).type(base).keys({key::Enter});
    // An accepted name closes the window by itself, so Esc is queued for the refused ones only.
    if (!c.saved) term.then([&] { shown = screen(); }).keys({key::Esc});
    const int bells = term.bells();
    SAVE_SELECT(t());
    std::vector<std::string> made;
    for (const auto& e : std::filesystem::directory_iterator(path("work")))
      if (e.path().filename().string()[0] == 'M') made.push_back(e.path().filename().string());
    std::sort(made.begin(), made.end());
    if (c.saved) {
      // Listed in byte order to match the sort: capitals come before small letters, so .KRD stands
      // ahead of .hdr.
      EXPECT_EQ(made, (std::vector<std::string>{base + ".KRD", base + ".hdr", base + ".k01",
                                                base + ".mem"}));
      EXPECT_EQ(term.bells(), bells);
    } else {
      EXPECT_EQ(made, std::vector<std::string>{}) << c.base;
      EXPECT_EQ(shown.text(14, 24, 35), centred("Name too long", 35)) << c.base;
      EXPECT_EQ(term.bells(), bells + 1) << c.base;
    }
  }
}

TEST_F(SaveRetrieve, RetrieveRestoresTheSetupAndThePanel) {
  std::filesystem::create_directory(path("work/sets"));
  save_as("sets\\RUN1");
  reset_working_set();
  // Makes sure the working set really was reset; otherwise the checks below could pass without
  // anything being retrieved.
  ASSERT_EQ(status_word(), "none");
  Screen window;
  // F5, then in the picker "\sets" and in it RUN1.KRD.
  term.then([&] { window = screen(); });
  term.keys({key::F5, key::Down, key::Enter, key::Down, key::Enter});
  LOAD_SELECT(t());
  EXPECT_EQ(window.at(12, 3).ch, U'╔');
  EXPECT_EQ(window.text(13, 12, 25), "Name of file to retrieve:");
  EXPECT_EQ(window.text(14, 9, 30), pad("C:\\work\\", 30));
  EXPECT_EQ(window.text(16, 13, 22), "Press F5 for directory");

  EXPECT_EQ(working_bytes(), set_bytes("work/sets/RUN1"));
  // Browsing into the folder in the picker must not move the program's current directory.
  EXPECT_EQ(t().p.dos.current(), "C:\\work");
  EXPECT_EQ(t().results.records(), 3);
  EXPECT_EQ(status_word(), "saved");
  EXPECT_EQ(t().SNC.A_DRVPATH, "C:\\from\\");
  EXPECT_EQ(t().SNC.COMMENTS, "first run");
  // The running settings must follow the retrieved record as well, not just the fields of SNC.
  EXPECT_EQ(t().g.cur_direct_mode, 1);
  EXPECT_EQ(t().g.cur_read_write, 0);
  EXPECT_EQ(t().g.cur_randomize, 1);
  // Cells are compared over the full length of the text, so trailing blanks check that older,
  // longer text is gone. The interval of 120 set in SetUp() appears here as 2 and "Minutes".
  struct Cell {
    int row, col;
    const char* text;
  } panel[] = {
      {7, 46, "C:\\from\\"},
      {8, 46, "NUL:                          "},
      {10, 56, "    65536"},
      {11, 56, "        3"},
      {12, 62, "  2"},
      {12, 66, "Minutes   "},
      {13, 56, "Variable      "},
      {14, 56, "Read Only "},
      {15, 56, "Bi-Directional "},
      {16, 52, "Off"},
      {18, 52, "Off"},
      {23, 13, "RUN1.KRD"},
      {23, 72, "12/20/26"},
  };
  for (const Cell& c : panel)
    EXPECT_EQ(text(c.row, c.col, static_cast<int>(std::string(c.text).size())), c.text)
        << c.row << "," << c.col;
  EXPECT_EQ(text(24, 2, 76), centred("Main Menu", 76));
}

TEST_F(SaveRetrieve, RetrieveInstallsAllOrNothing) {
  save_as("GOOD");
  // Returns a damage step that changes just the load file name and stores the record again through
  // the normal encoding, so that the refusal comes from the name and not from an unreadable file.
  auto break_load_name = [this](const char* load_name) {
    return [this, load_name] {
      RecordFile hdr(path("work/BAD.hdr"), snc_format());
      ASSERT_TRUE(hdr.get(1));
      SncRecord c = decode_snc(hdr);
      c.FS_NAME = load_name;
      encode(c, hdr);
      ASSERT_TRUE(hdr.put());
    };
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* message;  // empty: any error text
  } cases[] = {
      {"no hdr", [this] { std::filesystem::remove(path("work/BAD.hdr")); }, "File Not Found"},
      {"no k01", [this] { std::filesystem::remove(path("work/BAD.k01")); }, "File Not Found"},
      {"damaged KRD", [this] { write("work/BAD.KRD", "not a results file"); }, ""},
      {"damaged hdr", [this] { write("work/BAD.hdr", std::string(300, 'x')); }, ""},
      {"path as load file", break_load_name("..\\evil"), "Bad load file name in set"},
      {"load file in a path", break_load_name("}@x\\..\\y"), "Bad load file name in set"},
  };
  // Empties the working set so that it differs from the saved one; if part of BAD were installed,
  // the byte comparison would notice.
  reset_working_set();
  t().results.close();
  t().config.close();
  const std::vector<std::string> before = working_bytes();
  for (const Case& c : cases) {
    // Every case starts from a whole copy of GOOD, which also undoes the previous case's damage,
    // so each refusal has a single cause.
    for (const std::string& e : set_ext)
      std::filesystem::copy_file(path("work/GOOD" + e), path("work/BAD" + e),
                                 std::filesystem::copy_options::overwrite_existing);
    c.damage();
    Screen refused;
    term.type("BAD").keys({key::Enter}).then([&] { refused = screen(); }).keys({key::Esc});
    LOAD_SELECT(t());
    const std::string message = refused.text(15, 9, 30);
    if (*c.message) {
      EXPECT_EQ(message, centred(c.message, 30)) << c.what;
    }
    EXPECT_NE(message, std::string(30, ' ')) << c.what;
    EXPECT_EQ(term.bells(), &c - cases + 1) << c.what;
    EXPECT_EQ(working_bytes(), before) << c.what;
    // The stage files a retrieve works through must be gone after a refusal too, whichever check
    // stopped it.
    for (const char* stage : {"krretr_r.dat", "krretr_r.k01", "krretr_c.dat", "krretr_c.mem"})
      EXPECT_FALSE(exists(std::string("work/") + stage)) << c.what;
  }
}

TEST_F(SaveRetrieve, RetrieveAsksAboutAnUnsavedComment) {
  // This status, together with the comment from SetUp(), is what brings up the question.
  t().SNC.RESULTS_NAME = "note";
  write_config(t());
  Screen question;
  // 'n': the comment is dropped, then the Retrieve window is left with Esc.
  term.pause_ms(1).then([&] { question = screen(); }).keys({'n'});
  term.keys({key::Esc});
  LOAD_SELECT(t());
  EXPECT_EQ(question.text(11, 27, 27), "Comment has not been saved!");
  // The stored record is read again, so the comment must have been dropped on disk and not just in
  // memory.
  read_config(t());
  EXPECT_TRUE(t().SNC.COMMENTS.blank());
  // Anything but y or n: nothing is retrieved and the main menu prompt is back.
  term.pause_ms(1).keys({key::Esc});
  LOAD_SELECT(t());
  EXPECT_EQ(text(24, 2, 76), centred("Main Menu", 76));
  EXPECT_TRUE(term.script_done());  // and no Retrieve window waited for a name
}

}  // namespace
}  // namespace kr::app
