// krload --run over the scripted copier: its copies, the count it tells, the rules, and its
// load file and copies gone however it ends.
#include "krload/unattended_load.h"

#include <filesystem>
#include <string>
#include <vector>

#include "krload/krload_variant.h"
#include "run/timed_copy.h"
#include "tests/support/run_fixture.h"

namespace kr::app {
namespace {

class UnattendedLoad : public test::TesterTest {
 protected:
  void SetUp() override {
    variant = &krload::krload_variant();
    TesterTest::SetUp();
    rng = ScriptedRandom({345678});
    copier = std::make_unique<test::ScriptedCopier>(clock, *dos);
    copier->real = true;
    t().copier = copier.get();
  }
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "--run");
    const krload::LoadCommand c = krload::load_command(args);
    EXPECT_EQ(c.error, "");
    term.set_attended(false);
    return krload::run_load_unattended(
        t(), c, [this](int64_t ms, const krload::CountView&) { limits.push_back(ms); });
  }
  std::vector<std::string> load_files(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path(dir)))
      if (e.path().filename().string().rfind("}@", 0) == 0)
        names.push_back(e.path().filename().string());
    return names;
  }
  std::unique_ptr<test::ScriptedCopier> copier;
  std::vector<int64_t> limits;
};

TEST_F(UnattendedLoad, CopiesCountsAndLeavesNoFileOfItsOwn) {
  // The single duration serves all seven copies, as the total of 140 s shows.
  copier->durations_ms = {20'000};
  EXPECT_EQ(run({"--from", "C:\\from\\", "--to", "N:\\", "--size", "2", "--samples", "7",
                 "--verbose", "--for", "15m"}),
            0);
  EXPECT_EQ(copier->calls.size(), 7u);
  EXPECT_EQ(copier->calls[0].from, "C:\\from\\}@345678.llf");
  // 15m is 15 x 60 x 1000 = 900,000 ms.
  EXPECT_EQ(limits, std::vector<int64_t>{900'000});
  // A minute is three copies of 20 s; the total at the end.
  EXPECT_EQ(term.told(), (std::vector<std::string>{"3 copies, 6144 bytes in 60.0 s",
                                                   "3 copies, 6144 bytes in 60.0 s",
                                                   "in all 7 copies, 14336 bytes in 140.0 s"}));
  EXPECT_EQ(load_files("to"), std::vector<std::string>{});
  EXPECT_EQ(load_files("from"), std::vector<std::string>{});
  EXPECT_EQ(load_files("work"), std::vector<std::string>{});  // the run's end took it
}

// Copies that fail (the To location went away after two copies): the first failure is told
// at once, those that follow within a second together with their count, the rest at the
// end; and the run's status says that copies failed.
TEST_F(UnattendedLoad, FailedCopiesAreToldOnceASecondWithTheirCountAndFailTheRun) {
  copier->durations_ms = {300};
  copier->before = [this](size_t leg) {
    if (leg == 2) std::filesystem::rename(path("to"), path("gone"));
  };
  EXPECT_EQ(run({"--from", "C:\\from\\", "--to", "N:\\", "--size", "2", "--samples", "10"}), 1);
  EXPECT_EQ(copier->calls.size(), 10u);
  // Failures end at 0.9 s (told), 1.2 to 2.1 s (told at 2.1 s, a second on), 2.4 to 3.0 s.
  EXPECT_EQ(term.told(), (std::vector<std::string>{"copy failed: Path Not Found",
                                                   "4 copies failed: Path Not Found",
                                                   "3 copies failed: Path Not Found"}));
}

TEST_F(UnattendedLoad, ARefusedSetupRunsNothingAndItsLoadFileGoesAtTheEnd) {
  struct Case {
    std::vector<std::string> args;
    std::string told;
    uint64_t memory;
  } cases[] = {
      {{"--from", "C:\\from\\", "--size", "4", "--read-only", "--files", "2", "--samples", "3"},
       "20: Cannot run \"Multi-File\" in \"Read Only\" mode. Change --files 0 or --read-write.",
       512ull << 20},
      {{"--from", "C:\\from\\", "--to", "C:\\to\\", "--size", "4", "--continuous"},
       "70: Not enough memory to run Korvalen.",
       1000},
      {{"--from", "C:\\from\\", "--to", "C:\\to\\", "--for", "5m"},
       "140: No \"Transfer Size\" has been selected. Change --size.",
       512ull << 20},
  };
  for (const Case& c : cases) {
    mem.set(c.memory);
    const size_t before = term.told().size();
    EXPECT_EQ(run(c.args), 2);
    ASSERT_EQ(term.told().size(), before + 1);
    EXPECT_EQ(term.told().back(), c.told);
    EXPECT_EQ(copier->calls.size(), 0u);
    exits.run_all();
    EXPECT_EQ(load_files("work"), std::vector<std::string>{});
    EXPECT_EQ(load_files("from"), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kr::app
