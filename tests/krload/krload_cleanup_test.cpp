// What krload leaves behind: its load file goes on every way out, and at start-up the
// files the krload.dat of a krload killed here names go too, but nothing else.
#include "krload/krload_cleanup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/load_file.h"
#include "core/config_summary.h"
#include "core/program_lock.h"
#include "core/updconfig.h"
#include "krload/krload.h"
#include "krload/krload_variant.h"
#include "platform/screen/keys.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* name = "}@345678.llf";

class KrloadCleanup : public test::TesterTest {
 protected:
  void SetUp() override {
    variant = &krload::krload_variant();
    TesterTest::SetUp();
    rng = ScriptedRandom({345678});
  }
  // The setup of a krload killed while it ran: 2 Kb from C:\from\ to C:\to\.
  static SncRecord killed_setup() {
    SncRecord c;
    set_defaults(c);
    c.FS_NAME = name;
    c.FS_SIZE = 2048;
    c.A_DRVPATH = "C:\\from\\";
    c.B_DRVPATH = "C:\\to\\";
    return c;
  }
  void store(const SncRecord& c, const std::string& rel = "work/krload.dat") {
    RecordFile f(path(rel), snc_format(112, 0));
    ASSERT_TRUE(f.create()) << f.error_text();
    encode(c, f);
    ASSERT_TRUE(f.add()) << f.error_text();
    f.close();
  }
  // A load file's bytes (or the first n of them) under a name, relative to the tree.
  void load_at(const std::string& rel, int64_t size = 2048, int64_t n = -1) {
    write(rel, load_file_bytes(size).substr(0, n < 0 ? std::string::npos : static_cast<size_t>(n)));
  }
  std::vector<std::string> all_files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (!e.is_directory() || e.is_symlink())
        out.push_back(e.path().string().substr(root.size() + 1));
    std::sort(out.begin(), out.end());
    return out;
  }
};

// The Multi-File names, a From location that is the working directory: what the last run
// named goes, and what it did not name stays.
TEST_F(KrloadCleanup, AStartRemovesWhatAKilledRunLeft) {
  struct Case {
    const char* what;
    std::function<void(SncRecord&)> setup;
    std::vector<std::string> litter;  // files with a load file's bytes that must go
  } cases[] = {
      {"the load file and both copies",
       [](SncRecord&) {},
       {"work/}@345678.llf", "from/}@345678.llf", "to/}@345678.llf"}},
      {"Multi-File names",
       [](SncRecord& c) {
         c.FILL_CACHE = 1;
         c.CACHE_HITS = 3;
       },
       {"work/}@345678.llf", "from/}@345678.llf", "to/}@345678.1", "to/}@345678.2",
        "to/}@345678.3"}},
      {"From is the working directory",
       [](SncRecord& c) { c.A_DRVPATH = "C:\\work\\"; },
       {"work/}@345678.llf", "to/}@345678.llf"}},
      {"Read Only",
       [](SncRecord& c) {
         c.READ_WRITE = 0;
         c.B_DRVPATH = "NUL";
       },
       {"work/}@345678.llf", "from/}@345678.llf"}},
      {"a To location on another drive letter",
       [](SncRecord& c) { c.B_DRVPATH = "N:\\"; },
       {"work/}@345678.llf", "to/}@345678.llf"}},
  };
  for (const Case& c : cases) {
    SncRecord setup = killed_setup();
    c.setup(setup);
    store(setup);
    for (const std::string& rel : c.litter) load_at(rel);
    // Beside them: another krload's load file and copy, and a user's files.
    load_at("to/}@111111.llf");
    load_at("work/}@222222.llf");
    write("to/}@345678.txt", load_file_bytes(2048));
    write("from/notes", "mine");
    const std::vector<std::string> kept = {"from/notes", "to/}@111111.llf", "to/}@345678.txt",
                                           "work/krload.dat", "work/}@222222.llf"};
    krload::clear_last_run(t());
    EXPECT_EQ(all_files(), kept) << c.what;
    for (const std::string& rel : kept) fs::remove(path(rel));
  }
}

// krload.dat is outside input: only krload's own file is read, and only files krload makes
// under the names it gives, holding what it writes, are removed.
TEST_F(KrloadCleanup, NothingGoesThatTheProgramDidNotMake) {
  struct Case {
    const char* what;
    std::function<void(SncRecord&)> setup;  // the record as krload.dat holds it
    std::function<void()> after;            // changes to the files after they were made
  } cases[] = {
      {"a tester's load file name", [](SncRecord& c) { c.FS_NAME = "}@2kb.llf"; }, {}},
      {"a name out of range", [](SncRecord& c) { c.FS_NAME = "}@099999.llf"; }, {}},
      {"a name with a letter", [](SncRecord& c) { c.FS_NAME = "}@34567a.llf"; }, {}},
      {"a working file's name", [](SncRecord& c) { c.FS_NAME = "krload.lck"; }, {}},
      {"a path for a name", [](SncRecord& c) { c.FS_NAME = "..\\to\\}@345"; }, {}},
      {"a size krload never makes", [](SncRecord& c) { c.FS_SIZE = 2000; }, {}},
      {"files longer than the size", [](SncRecord& c) { c.FS_SIZE = 1024; }, {}},
      {"files shorter than the size: empty, 8 bytes, a copy cut short", [](SncRecord&) {},
       [this] {
         fs::resize_file(path(std::string("work/") + name), 0);
         fs::resize_file(path(std::string("from/") + name), 8);
         fs::resize_file(path(std::string("to/") + name), 700);
       }},
      {"the size, a load file's first block, then a user's text", [](SncRecord&) {},
       [this] {
         std::string mine = load_file_bytes(256) + "my own notes";
         mine.resize(2048, ' ');
         for (const char* d : {"work", "from", "to"}) write(std::string(d) + "/" + name, mine);
       }},
      {"another user's load files and Multi-File copy",
       [](SncRecord& c) {
         c.FILL_CACHE = 1;
         c.CACHE_HITS = 1;
       },
       [this] {
         load_at("to/}@345678.1");
         for (const char* rel :
              {"work/}@345678.llf", "from/}@345678.llf", "to/}@345678.llf", "to/}@345678.1"})
           ASSERT_EQ(::chown(path(rel).c_str(), 54321, 54321), 0);
       }},
      {"files that are not load files", [](SncRecord&) {},
       [this] {
         for (const char* d : {"work", "from", "to"})
           write(std::string(d) + "/" + name, "KORVALE, a user's own file");
       }},
      {"links to load files", [](SncRecord&) {},
       [this] {
         load_at("elsewhere.llf");
         for (const char* d : {"work", "from", "to"}) {
           fs::remove(path(std::string(d) + "/" + name));
           fs::create_symlink(path("elsewhere.llf"), path(std::string(d) + "/" + name));
         }
       }},
      {"krload.dat is a link to a setup", [](SncRecord&) {},
       [this] {
         fs::rename(path("work/krload.dat"), path("setup.dat"));
         fs::create_symlink(path("setup.dat"), path("work/krload.dat"));
       }},
      {"krload.dat is another user's", [](SncRecord&) {},
       [this] { ASSERT_EQ(::chown(path("work/krload.dat").c_str(), 54321, 54321), 0); }},
      {"krload.dat is not krload's record", [](SncRecord&) {},
       [this] {
         RecordFile tester_file(path("work/krload.dat"), snc_format());
         ASSERT_TRUE(tester_file.create());
         encode(killed_setup(), tester_file);
         ASSERT_TRUE(tester_file.add());
       }},
      {"krload.dat holds no record", [](SncRecord&) {},
       [this] { fs::resize_file(path("work/krload.dat"), 48 + 50); }},
  };
  const bool root_user = ::geteuid() == 0;
  for (const Case& c : cases) {
    // Files of another user can be made only by root.
    if (std::string_view(c.what).find("another user's") != std::string_view::npos && !root_user)
      continue;
    SncRecord setup = killed_setup();
    c.setup(setup);
    store(setup);
    const std::string named(setup.FS_NAME.clipped());
    for (const std::string& n : {std::string(name), named}) {
      if (n.find('\\') != std::string::npos || n == "krload.lck") continue;
      for (const char* d : {"work", "from", "to"}) load_at(std::string(d) + "/" + n);
    }
    load_at("to/}@345", 2048);  // where the path in the name would lead
    write("work/krload.lck", "");
    if (c.after) c.after();
    const std::vector<std::string> before = all_files();
    std::vector<std::string> bytes;
    for (const std::string& rel : before)
      bytes.push_back(fs::is_symlink(path(rel)) ? "" : read(rel));
    krload::clear_last_run(t());
    EXPECT_EQ(all_files(), before) << c.what;
    for (size_t i = 0; i < before.size(); ++i) {
      if (!fs::is_symlink(path(before[i]))) {
        EXPECT_EQ(read(before[i]), bytes[i]) << c.what << ": " << before[i];
      }
    }
    for (const std::string& rel : before) fs::remove(path(rel));
  }
}

// The whole start: with the lock held, before the setup is made afresh.
TEST_F(KrloadCleanup, TheFirstStartClearsTheLastRunBeforeMakingItsSetup) {
  store(killed_setup());
  for (const char* d : {"work", "from", "to"}) load_at(std::string(d) + "/" + name);
  term.keys({key::Down, key::Down, key::Enter});  // Exit
  krload::KRLOAD(t());
  // The lock is still held here; the program lets go of it as it ends.
  EXPECT_EQ(all_files(), (std::vector<std::string>{"work/krload.dat", "work/krload.lck",
                                                   "work/krload.lck.own"}));
  t().lock.release();
  EXPECT_EQ(all_files(), (std::vector<std::string>{"work/krload.dat", "work/krload.lck"}));
  RecordFile f(path("work/krload.dat"), snc_format(112, 0));
  ASSERT_TRUE(f.open() && f.get(1));
  EXPECT_EQ(decode_snc(f).FS_NAME.clipped(), "none");
}

// A second krload in the directory, refused its lock, touches nothing of the first one's.
TEST_F(KrloadCleanup, AKrloadRefusedTheLockClearsNothing) {
  // A program of its own: its own terminal and its own ways out.
  ScriptedTerminal first_term{&clock};
  ExitList first_exits;
  Console first_con{first_term, clock, first_exits};
  Tester first(Platform{first_con, *dos, mem, rng}, root + "/work", krload::krload_variant());
  CURRENT_CONF(first, 0);
  hold_lock(first);
  store(killed_setup());
  for (const char* d : {"work", "from", "to"}) load_at(std::string(d) + "/" + name);
  const std::vector<std::string> before = all_files();
  term.keys({key::Esc});
  EXPECT_THROW(krload::KRLOAD(t()), test::ProgramEnded);
  EXPECT_EQ(all_files(), before);
}

// Keys from the main menu: Setup, Transfer Size, 2 Kb; From C:\from\, To C:\to\.
void choose_a_load_file(ScriptedTerminal& term) {
  term.keys({key::Enter});                                        // Setup
  term.keys({key::Enter}).type("C:\\from\\").keys({key::Enter});  // Transfer From
  term.keys({key::Down, key::Enter}).type("C:\\to\\").keys({key::Enter});
  term.keys({key::Down, key::Enter, key::Down, key::Enter});  // Transfer Size, 2 Kb
  term.keys({key::Esc});
}

TEST_F(KrloadCleanup, EveryWayOutRemovesTheLoadFile) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool ends_program;  // through the orderly exit, not by the program's own return
  } cases[] = {
      {"SIGTERM or SIGHUP", {key::Hangup}, true},
      {"Ctrl-Break, then Esc", {key::CtrlBreak, key::Esc}, true},
      {"Exit", {key::Down, key::Down, key::Enter}, false},
  };
  for (const Case& c : cases) {
    choose_a_load_file(term);
    std::vector<std::string> made;
    term.then([&] { made = all_files(); });
    for (int k : c.keys) term.keys({k});
    bool ended = false;
    try {
      krload::run_krload(t());
    } catch (const test::ProgramEnded&) {
      ended = true;
    }
    EXPECT_EQ(ended, c.ends_program) << c.what;
    EXPECT_EQ(made, (std::vector<std::string>{"work/krload.dat", "work/krload.lck",
                                              "work/krload.lck.own", "work/}@345678.llf"}))
        << c.what;
    // The orderly exit lets go of the lock; a program that returns, as it ends.
    if (!c.ends_program) t().lock.release();
    EXPECT_EQ(all_files(), (std::vector<std::string>{"work/krload.dat", "work/krload.lck"}))
        << c.what;
    EXPECT_TRUE(term.script_done()) << c.what;
    rng = ScriptedRandom({345678});
    t().config.close();
  }
}

// Memory that goes while the load file is copied: the run is refused after its copy at the
// From location was made, and the error screen waits for a key.
class MemoryGoneWithTheCopy final : public Memory {
 public:
  explicit MemoryGoneWithTheCopy(std::string copy) : copy_(std::move(copy)) {}
  uint64_t free_bytes() override { return fs::exists(copy_) ? 1'000 : 1ull << 30; }

 private:
  std::string copy_;
};

TEST_F(KrloadCleanup, AWayOutWhileTheRunIsRefusedRemovesTheCopyAtTheFromLocation) {
  MemoryGoneWithTheCopy shrinking(path("from/") + name);
  Tester k(Platform{con, *dos, shrinking, rng}, root + "/work", krload::krload_variant());
  choose_a_load_file(term);
  std::vector<std::string> shown;
  term.keys({key::Down, key::Enter});  // Run
  term.then([&] { shown = all_files(); }).keys({key::Hangup});
  EXPECT_THROW(krload::run_krload(k), test::ProgramEnded);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"from/}@345678.llf", "work/krload.dat", "work/krload.lck",
                                      "work/krload.lck.own", "work/}@345678.llf"}));
  EXPECT_EQ(all_files(), (std::vector<std::string>{"work/krload.dat", "work/krload.lck"}));
  EXPECT_FALSE(exits.has("load file copy"));
}

}  // namespace
}  // namespace kr::app
