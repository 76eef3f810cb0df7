// What krprog --run writes on stdout, read back by Python (Debian's /usr/bin/python3): the
// CSV's rows as the records, the JSON Lines with a summary whose mean is the browser's
// average and whose other figures are Python's statistics of the rates; neither follows the
// locale.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config_summary.h"
#include "results/browser.h"
#include "tests/support/comma_locale.h"
#include "tests/support/unattended_fixture.h"

namespace kr::app {
namespace {

// The CSV read back: its columns by name, one row a sample. Prints a line a row of what
// the test compares with the records, and the finish less the start in hundredths (the
// times with their offsets parsed).
constexpr const char* csv_check = R"(import csv, sys
from datetime import datetime
with open(sys.argv[1], newline="") as f:
    rows = list(csv.DictReader(f))
for r in rows:
    start = datetime.fromisoformat(r["start"])
    finish = datetime.fromisoformat(r["finish"])
    assert start.utcoffset() is not None, r
    hundredths = round((finish - start).total_seconds() * 100)
    back = ""
    if "return_start" in r:
        back = " %s %s %s %s" % (r["return_seconds"], repr(float(r["return_kbytes_per_second"])),
                                 r["return_bytes"], r["return_failed"])
    print(r["record"], r["seconds"], repr(float(r["kbytes_per_second"])), r["bytes"],
          r["failed"], r["direction"], hundredths, r["start"][22:] + back)
)";

// Every line parses and holds schema 1; samples, then one summary last, whose return leg
// (when there is one) has the members of the outbound figures. Prints the summary's
// figures against Python's own statistics of the samples' rates (repr gives the shortest
// digits that read back as the same double).
constexpr const char* json_check = R"(import json, statistics, sys
objects = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert all(o["schema"] == 1 for o in objects), objects
assert all(o["type"] == "sample" for o in objects[:-1]), objects
summary = objects[-1]
assert summary["type"] == "summary", summary
figures = ["legs", "mean", "mean_of_rates", "standard_deviation", "median", "p5", "p95",
           "minimum", "maximum", "bytes"]
for o in objects[:-1]:
    assert isinstance(o["record"], int) and isinstance(o["seconds"], (int, float)), o
    assert o["start"][10] == "T" and o["start"][22:] == "+00:00", o
    if "return" in o:
        assert set(o["return"]) <= set(o), o
if "return" in summary:
    assert sorted(summary["return"]) == sorted(figures), summary
rates = [o["kbytes_per_second"] for o in objects[:-1] if not o["failed"]]
assert abs(summary["mean_of_rates"] - statistics.fmean(rates)) < 1e-9 * max(rates), summary
assert abs(summary["standard_deviation"] - statistics.pstdev(rates)) < 1e-9 * max(rates), summary
assert abs(summary["median"] - statistics.median(rates)) < 1e-9 * max(rates), summary
if len(rates) > 1:
    q = statistics.quantiles(rates, n=20, method="inclusive")
    assert abs(summary["p5"] - q[0]) < 1e-9 * max(rates), (summary, q)
    assert abs(summary["p95"] - q[-1]) < 1e-9 * max(rates), (summary, q)
assert summary["minimum"] == min(rates) and summary["maximum"] == max(rates), summary
assert summary["bytes"] == len(rates) * summary["setup"]["size_bytes"], summary
print(repr(summary["mean"]))
print(repr(summary.get("return", {}).get("mean", 0.0)))
print(summary["samples"], summary["failed"], len(objects) - 1, summary["completed"])
print(" ".join("%s=%s" % (k, summary["setup"][k]) for k in sorted(summary["setup"])))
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

// Each row holds its record's figures: the seconds to the nanosecond, the E.T.R. as it
// reads back, the bytes moved, whether it failed, the direction; start and finish with the
// UTC offset of their local time, as far apart as the seconds say.
TEST_F(UnattendedOutput, TheCsvRowsHoldEachRecordsFiguresWithTimesAndOffsets) {
  struct Case {
    test::RunSetup setup;
    int32_t offset;
    const char* offset_text;
  } cases[] = {
      {{.iterations = 4}, 0, "+00:00"},
      {{.direct = 1, .iterations = 3}, -5 * 3600, "-05:00"},
      {{.fill_cache = 1, .iterations = 5, .cache_hits = 2, .size = 1500},
       5 * 3600 + 1800,
       "+05:30"},
  };
  for (const Case& c : cases) {
    configure(c.setup);
    clock.set_utc_offset(c.offset);
    copier->durations_ms = {730, 1240, 10, 5000};
    lines.text.clear();
    ASSERT_EQ(run({}), 0);
    write("work/out.csv", lines.text);
    const std::vector<std::string> seen = python_lines(csv_check, {path("work/out.csv")});
    const std::vector<SnoRecord> kept = records();
    ASSERT_EQ(seen.size(), kept.size());
    const std::string size = std::to_string(c.setup.size);
    for (size_t i = 0; i < kept.size(); ++i) {
      const SnoRecord& r = kept[i];
      char secs[32], etr[32];
      std::snprintf(secs, sizeof secs, "%.9f", r.W_HOWLONG);
      std::snprintf(etr, sizeof etr, "%.17g", r.W_KBSEC);
      std::string want = std::to_string(r.RECNO) + " " + secs + " ";
      EXPECT_EQ(std::strtod(seen[i].substr(want.size()).c_str(), nullptr), r.W_KBSEC) << seen[i];
      EXPECT_EQ(seen[i].rfind(want, 0), 0u) << seen[i];
      const std::string tail = " " + size + " 0 " +
                               (c.setup.direct ? "bi-directional " : "uni-directional ") +
                               std::to_string(r.W_FINISH - r.W_START) + " " + c.offset_text;
      EXPECT_NE(seen[i].find(tail), std::string::npos) << seen[i] << " / " << tail;
      if (c.setup.direct) {
        std::snprintf(secs, sizeof secs, "%.9f", r.R_HOWLONG);
        EXPECT_NE(seen[i].find(tail + " " + secs + " "), std::string::npos) << seen[i];
        EXPECT_EQ(seen[i].substr(seen[i].size() - size.size() - 3), " " + size + " 0");
      }
    }
  }
  clock.set_utc_offset(0);
}

// A sample whose copy failed is a row of its own that says so, with no bytes moved.
TEST_F(UnattendedOutput, AFailedSampleIsARowWithNoBytesAndFailedSet) {
  configure({.iterations = 3});
  copier->real = true;
  copier->before = [&](size_t leg) {
    if (leg == 1) std::filesystem::remove_all(path("to"));
    if (leg == 2) std::filesystem::create_directory(path("to"));
  };
  EXPECT_EQ(run({}), 1);
  const std::vector<std::string> out = output_lines();
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], "record,start,finish,seconds,kbytes_per_second,bytes,failed,direction");
  EXPECT_NE(out[2].find(",0,1,uni-directional"), std::string::npos) << out[2];
  EXPECT_NE(out[1].find(",1024,0,uni-directional"), std::string::npos) << out[1];
  EXPECT_EQ(out[2].rfind("2,", 0), 0u);
  copier->before = nullptr;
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
    ASSERT_EQ(seen.size(), 4u);
    const Averages a = run_averages(t().results, t().SNC.FS_SIZE);
    EXPECT_EQ(std::strtod(seen[0].c_str(), nullptr), a.w_etr) << seen[0];
    EXPECT_GT(a.w_etr, 0);
    EXPECT_EQ(std::strtod(seen[1].c_str(), nullptr), a.r_etr) << seen[1];
    const std::string n = std::to_string(c.setup.iterations);
    EXPECT_EQ(seen[2], n + (c.fail_one ? " 1 " : " 0 ") + n + " True");
    const SncRecord& k = t().SNC;
    EXPECT_EQ(seen[3], std::string("block_bytes=30000 direction=") +
                           (c.setup.direct ? "bi-directional" : "uni-directional") +
                           " frequency_seconds=0 from=C:\\from\\ multi_file=0 read_only=False "
                           "size_bytes=" +
                           std::to_string(k.FS_SIZE) + " to=C:\\to\\ variable=False");
    copier->before = nullptr;
  }
}

// The summary's setup holds the block size the copies moved, the default's too.
TEST_F(UnattendedOutput, TheSummaryTellsTheBlockSize) {
  for (const auto& [args, block] :
       {std::pair{std::vector<std::string>{"--json"}, "30000"},
        {std::vector<std::string>{"--json", "--block", "64K"}, "65536"},
        {std::vector<std::string>{"--json", "--block", "1M"}, "1048576"}}) {
    configure({.iterations = 2});
    lines.text.clear();
    EXPECT_EQ(run(args), 0);
    EXPECT_NE(lines.text.find("\"block_bytes\":" + std::string(block) + "}"), std::string::npos)
        << lines.text;
  }
}

// The progress line tells KB/s, and the time left counts the intervals still to wait as well
// as the copies: 4 samples every 10 s whose copies take 1.25 s.
TEST_F(UnattendedOutput, TheProgressLineSaysKBsAndTheTimeLeftCountsTheIntervals) {
  configure({.iterations = 4, .intervals = 10, .size = 3000});
  copier->durations_ms = {1250};
  std::vector<std::string> progress;
  const app::TesterCommand c = app::tester_command({"--run"});
  term.set_attended(false);
  EXPECT_EQ(app::run_unattended(t(), c, lines,
                                [&](std::string_view line) { progress.emplace_back(line); }),
            0);
  term.set_attended(true);
  const std::vector<std::string> want = {
      "sample 1 of 4, E.T.R. 2.34 KB/s, 0:00:33 left",  // 3 x (10 + 1.25) s
      "sample 2 of 4, E.T.R. 2.34 KB/s, 0:00:22 left",
      "sample 3 of 4, E.T.R. 2.34 KB/s, 0:00:11 left",
      "sample 4 of 4, E.T.R. 2.34 KB/s, 0:00:00 left",
      "",
  };
  EXPECT_EQ(progress, want);
}

// An output whose reader went away, as | head leaves it.
class ClosedAfter final : public app::LineOut {
 public:
  explicit ClosedAfter(size_t lines) : left_(lines) {}
  bool write(std::string_view s) override {
    if (left_ == 0) {
      errno = EPIPE;
      return false;
    }
    left_ -= 1;
    text += s;
    return true;
  }
  std::string text;

 private:
  size_t left_;
};

// A reader that closed the pipe has what it wanted: the run ends the orderly way (the
// samples taken stored, the copies gone) with status 0 and not a word on stderr.
TEST_F(UnattendedOutput, AClosedOutputEndsTheRunTheOrderlyWayWithStatusZero) {
  for (const bool json : {false, true}) {
    configure({.iterations = 6});
    ClosedAfter out(3);
    app::TesterCommand c = app::tester_command(json ? std::vector<std::string>{"--run", "--json"}
                                                    : std::vector<std::string>{"--run"});
    const size_t told_before = told().size();
    term.set_attended(false);
    try {
      app::run_unattended(t(), c, out, {});
      ADD_FAILURE() << "the run went on";
    } catch (const test::ProgramEnded& e) {
      EXPECT_EQ(e.status, 0) << json;
    }
    term.set_attended(true);
    EXPECT_EQ(told().size(), told_before) << told().back();
    // The header and two samples were read (three samples with JSON); the one whose line
    // could not be written is stored too.
    EXPECT_EQ(records().size(), json ? 4u : 3u) << json;
    EXPECT_EQ(files_in("to"), std::vector<std::string>{}) << json;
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
  EXPECT_NE(csv.find("1,2026-12-20T10:00:00.00+00:00,2026-12-20T10:00:01.25+00:00,1.250000000,"
                     "2.34375,3000,0,uni-directional\n"),
            std::string::npos)
      << csv;

  test::CommaDecimalLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.why_not();
  EXPECT_EQ(output(true), json);
  EXPECT_EQ(output(false), csv);
}

}  // namespace
}  // namespace kr::app
