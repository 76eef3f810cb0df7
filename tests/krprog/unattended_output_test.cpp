// What krprog --run writes on stdout, read back by Python (Debian's /usr/bin/python3): the
// CSV as the export of the same set, the JSON Lines with a summary whose mean is the
// browser's average; neither follows the locale.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/config_summary.h"
#include "results/browser.h"
#include "results/export.h"
#include "tests/support/comma_locale.h"
#include "tests/support/unattended_fixture.h"

namespace kr::app {
namespace {

// Our CSV rows against the export's rows from its column titles on.
constexpr const char* csv_compare = R"(import csv, sys
with open(sys.argv[1], newline="") as f:
    ours = list(csv.reader(f))
with open(sys.argv[2], newline="", encoding="utf-8") as f:
    exported = list(csv.reader(f))[15:]
print("same" if ours == exported else "differ %r %r" % (ours, exported))
print(len(ours))
)";

// Every line parses; samples, then one summary last. Prints the summary's means (repr
// gives the shortest digits that read back as the same double) and the sample count.
constexpr const char* json_check = R"(import json, sys
objects = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert all(o["type"] == "sample" for o in objects[:-1]), objects
summary = objects[-1]
assert summary["type"] == "summary", summary
for o in objects[:-1]:
    assert isinstance(o["record"], int) and isinstance(o["seconds"], (int, float)), o
    assert o["start"][10] == "T" and len(o["start"]) == 22, o
print(repr(summary["mean"]))
print(repr(summary.get("return_mean", 0.0)))
print(summary["samples"], summary["failed"], len(objects) - 1, summary["completed"])
)";

class UnattendedOutput : public test::UnattendedTest {
 protected:
  std::vector<std::string> python_lines(const char* script, const std::vector<std::string>& args) {
    int status = -1;
    const std::string out = python(script, args, &status);
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> l;
    size_t at = 0;
    while (at < out.size()) {
      const size_t end = out.find('\n', at);
      l.push_back(out.substr(at, end - at));
      at = end == std::string::npos ? out.size() : end + 1;
    }
    return l;
  }
};

TEST_F(UnattendedOutput, TheCsvReadsBackAsTheExportOfTheSameSet) {
  const test::RunSetup setups[] = {
      {.iterations = 4},
      {.direct = 1, .iterations = 3},
      {.fill_cache = 1, .iterations = 5, .cache_hits = 2, .size = 1500},
  };
  for (const test::RunSetup& s : setups) {
    configure(s);
    copier->durations_ms = {730, 1240, 10, 5000};
    lines.text.clear();
    ASSERT_EQ(run({}), 0);
    write("work/out.csv", lines.text);
    ASSERT_TRUE(EXPORT(t(), "C:\\work\\EXP.PRN").ok());
    const std::vector<std::string> seen =
        python_lines(csv_compare, {path("work/out.csv"), path("work/EXP.PRN")});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "same") << s.direct;
    EXPECT_EQ(seen[1], std::to_string(s.iterations + 1));
  }
}

TEST_F(UnattendedOutput, EveryJsonLineParsesAndTheSummarysMeanIsTheBrowsersAverage) {
  struct Case {
    test::RunSetup setup;
    bool fail_one;
  } cases[] = {
      {{.iterations = 6, .size = 65536}, false},
      {{.direct = 1, .iterations = 4, .size = 2048}, false},
      {{.iterations = 5}, true},
  };
  for (const Case& c : cases) {
    configure(c.setup);
    copier->durations_ms = {730, 1240, 10, 5000, 333};
    copier->real = c.fail_one;
    copier->calls.clear();
    copier->before = [&](size_t leg) {
      if (!c.fail_one) return;
      if (leg == 2) std::filesystem::remove_all(path("to"));
      if (leg == 3) std::filesystem::create_directory(path("to"));
    };
    lines.text.clear();
    EXPECT_EQ(run({"--json"}), c.fail_one ? 1 : 0);
    write("work/out.jsonl", lines.text);
    const std::vector<std::string> seen = python_lines(json_check, {path("work/out.jsonl")});
    ASSERT_EQ(seen.size(), 3u);
    const Averages a = run_averages(t().results, t().SNC.FS_SIZE);
    EXPECT_EQ(std::strtod(seen[0].c_str(), nullptr), a.w_etr) << seen[0];
    EXPECT_GT(a.w_etr, 0);
    EXPECT_EQ(std::strtod(seen[1].c_str(), nullptr), a.r_etr) << seen[1];
    const std::string n = std::to_string(c.setup.iterations);
    EXPECT_EQ(seen[2], n + (c.fail_one ? " 1 " : " 0 ") + n + " True");
    copier->before = nullptr;
  }
}

// A locale whose decimal point is a comma changes nothing a run writes for programs.
TEST_F(UnattendedOutput, NeitherOutputFollowsTheLocale) {
  auto output = [&](bool json) {
    configure({.iterations = 2, .size = 3000});
    copier->durations_ms = {1250};
    clock.set(day_number(2026, 12, 20), clock_value_of(10, 0));
    lines.text.clear();
    EXPECT_EQ(run(json ? std::vector<std::string>{"--json"} : std::vector<std::string>{}), 0);
    return lines.text;
  };
  const std::string json = output(true), csv = output(false);
  EXPECT_NE(json.find("\"seconds\":1.25,\"kbytes_per_second\":2.34375,"), std::string::npos)
      << json;
  EXPECT_NE(csv.find("\"10:00:00\",\"10:00:01\",   1.25,   2.34,1\n"), std::string::npos) << csv;

  test::CommaDecimalLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.why_not();
  EXPECT_EQ(output(true), json);
  EXPECT_EQ(output(false), csv);
}

}  // namespace
}  // namespace kr::app
