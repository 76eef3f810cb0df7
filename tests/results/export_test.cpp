#include "results/export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "core/config_summary.h"
#include "platform/clock/calendar.h"
#include "platform/screen/keys.h"
#include "results/browser.h"
#include "tests/support/comma_locale.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

using test::TesterTest;

SnoRecord sample(int16_t n, int32_t start, double secs, double etr) {
  SnoRecord r;
  r.RECNO = n;
  r.W_START = start;
  r.W_FINISH = start + static_cast<int32_t>(secs * 100);
  r.W_HOWLONG = secs;
  r.W_KBSEC = etr;
  return r;
}

TEST(ExportLines, QuoteTimesAndRightAlignNumbersInSeven) {
  SnoRecord r = sample(3, clock_value_of(10, 15, 2), 2.31, 221.65);
  r.W_FINISH = clock_value_of(10, 15, 4);
  EXPECT_EQ(export_line(r, false), "\"10:15:02\",\"10:15:04\",   2.31, 221.65,3");
  r.R_START = clock_value_of(10, 15, 5);
  r.R_FINISH = clock_value_of(10, 15, 6);
  r.R_HOWLONG = 1;
  r.R_KBSEC = 12345.678;  // wider than 7: written in full
  EXPECT_EQ(
      export_line(r, true),
      "\"10:15:02\",\"10:15:04\",   2.31, 221.65,3,\"10:15:05\",\"10:15:06\",   1.00,12345.68");
}

// A comma for the point would make each number two fields of the spreadsheet.
TEST(ExportLines, KeepTheirPointUnderACommaLocale) {
  test::CommaDecimalLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.why_not();
  SnoRecord r = sample(1, clock_value_of(10, 0), 0.02, 50);
  EXPECT_EQ(export_line(r, false), "\"10:00:00\",\"10:00:00\",   0.02,  50.00,1");
}

TEST(ExportLines, HeaderCarriesTheSetupAndTheFourCommentLines) {
  SncRecord c;
  set_defaults(c);
  c.A_DRVPATH = "C:\\from\\";
  c.B_DRVPATH = "N:\\";
  c.FS_SIZE = 65536;
  c.RUN_DATE = day_number(2026, 12, 20);
  c.INTERVALS = 10;
  c.CACHE_HITS = 3;
  c.COMMENTS = std::string(50, 'a') + "second line";
  std::vector<std::string> h = export_header(c, 7, false);
  ASSERT_EQ(h.size(), 16u);
  EXPECT_EQ(h[0], "\"Source = C:\\from\\\"");
  EXPECT_EQ(h[1], "\"Target = N:\\\"");
  EXPECT_EQ(h[2], "\"Transfer Size = 65536\"");
  EXPECT_EQ(h[3], "\"Run Date = December 20, 2026\"");
  EXPECT_EQ(h[4], "\"Samples = 7\"");
  EXPECT_EQ(h[5], "\"Frequency = 10\"");
  EXPECT_EQ(h[6], "\"Unique Target Names = 3\"");
  EXPECT_EQ(h[7], "\" \"");
  EXPECT_EQ(h[8], "\"" + std::string(50, 'a') + "\"");
  EXPECT_EQ(h[9], "\"second line" + std::string(39, ' ') + "\"");
  EXPECT_EQ(h[11], "\"" + std::string(50, ' ') + "\"");
  EXPECT_EQ(h[13], "\"      Source to Target\"");
  EXPECT_EQ(h[15], "\"Start\",\"Finish\",\"Secs\",\"ETR\",\"Record\"");
  std::vector<std::string> bi = export_header(c, 7, true);
  EXPECT_EQ(bi[13], "\"      Source to Target                             Target to Source\"");
  EXPECT_EQ(
      bi[15],
      "\"Start\",\"Finish\",\"Secs\",\"ETR\",\"Record\",\"Start\",\"Finish\",\"Secs\",\"ETR\"");
}

class ExportFile : public TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    t().config.create();
    set_defaults(t().SNC);
    t().SNC.FS_SIZE = 1024;
    encode(t().SNC, t().config);
    t().config.add();
    t().results.create();
  }
  void add(const SnoRecord& r) {
    encode(r, t().results);
    ASSERT_TRUE(t().results.add());
  }
};

TEST_F(ExportFile, WritesCrLfLinesWithoutTrailingBlanks) {
  add(sample(1, clock_value_of(9, 0), 0.5, 2.0));
  add(sample(2, clock_value_of(9, 1), 0.25, 4.0));
  ASSERT_TRUE(EXPORT(t(), "C:\\work\\OUT.PRN").ok());
  std::string bytes = read("work/OUT.PRN");
  size_t lines = 0;
  for (size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", p + 2)) {
    ++lines;
    EXPECT_NE(bytes[p - 1], ' ');
  }
  EXPECT_EQ(lines, 18u);
  EXPECT_NE(bytes.find("\"Samples = 2\"\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n\" 9:00:00\",\" 9:00:00\",   0.50,   2.00,1\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

// The program holds text in code page 437 (é is 0x82); the host's tools read UTF-8.
TEST_F(ExportFile, WritesTheCommentAndThePathsInUtf8) {
  t().SNC.COMMENTS = pad("caf\x82", 200);
  t().SNC.A_DRVPATH = "C:\\\x82\\";
  write_config(t());
  add(sample(1, clock_value_of(9, 0), 0.5, 2.0));
  ASSERT_TRUE(EXPORT(t(), "C:\\work\\U.PRN").ok());
  const std::string bytes = read("work/U.PRN");
  EXPECT_NE(bytes.find("\r\n\"caf\xc3\xa9" + std::string(46, ' ') + "\"\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\"Source = C:\\\xc3\xa9\\\"\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find('\x82'), std::string::npos);
}

// The file as a reader of comma-separated values sees it: one line a row, the field count
// and the fields joined by "|".
std::vector<std::string> csv_rows(const std::string& file) {
  const std::string cmd =
      "/usr/bin/python3 -c 'import csv,sys\n"
      "for row in csv.reader(open(sys.argv[1], newline=\"\")): print(len(row), \"|\".join(row))' " +
      file;
  std::vector<std::string> rows;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return rows;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) rows.emplace_back(buf, std::strcspn(buf, "\n"));
  EXPECT_EQ(pclose(p), 0);
  return rows;
}

TEST_F(ExportFile, QuotesAndCommasInTheCommentReadBackAsTyped) {
  ASSERT_EQ(access("/usr/bin/python3", X_OK), 0);
  const std::string line1 = pad("He said \"fast\", then \"\"slow\"\"", 50);
  const std::string line2 = pad("a,b,,c \"", 50), line3 = pad("\"", 50), line4(50, '"');
  t().SNC.COMMENTS = line1 + line2 + line3 + line4;
  write_config(t());
  add(sample(1, clock_value_of(9, 0), 0.5, 2.0));
  ASSERT_TRUE(EXPORT(t(), "C:\\work\\Q.PRN").ok());
  const std::vector<std::string> rows = csv_rows(path("work/Q.PRN"));
  ASSERT_EQ(rows.size(), 17u);
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(rows[i].substr(0, 2), "1 ") << "line " << i + 1;
  EXPECT_EQ(rows[8], "1 " + line1);
  EXPECT_EQ(rows[9], "1 " + line2);
  EXPECT_EQ(rows[10], "1 " + line3);
  EXPECT_EQ(rows[11], "1 " + line4);
  EXPECT_EQ(rows[15], "5 Start|Finish|Secs|ETR|Record");
  EXPECT_EQ(rows[16], "5  9:00:00| 9:00:00|   0.50|   2.00|1");
}

// A clock that moves one millisecond each time it is read, as if each record took that
// long, and a terminal that notes the time and the counter of every screen it is shown.
class SteppingClock final : public Clock {
 public:
  int32_t clock_value() override { return clock_value_of(10, 0); }
  int32_t today() override { return day_number(2026, 12, 20); }
  int64_t monotonic_ns() override { return ns += 1'000'000; }
  int64_t ns = 0;
};

class CountingTerminal final : public Terminal {
 public:
  explicit CountingTerminal(const SteppingClock& clock) : clock_(clock) {}
  void present(const Screen& s) override { shown.push_back({clock_.ns, s.text(13, 47, 5)}); }
  std::optional<int> read_key(int) override { throw ScriptEnded(); }
  void bell() override {}
  void suspend() override {}
  void resume() override {}
  struct Shown {
    int64_t ns;
    std::string counter;
  };
  std::vector<Shown> shown;

 private:
  const SteppingClock& clock_;
};

class ExportProgress : public ExportFile {
 protected:
  void SetUp() override {
    ExportFile::SetUp();
    for (int16_t n = 1; n <= records; ++n) add(sample(n, clock_value_of(9, 0), 0.5, 2.0));
    tester.reset();  // the same working files, on the counting terminal
    tester =
        std::make_unique<app::Tester>(app::Platform{counting_con, *dos, mem, rng}, root + "/work");
  }
  static constexpr int16_t records = 1000;
  SteppingClock stepping;
  CountingTerminal counting{stepping};
  Console counting_con{counting, stepping, exits};
};

TEST_F(ExportProgress, TheCounterIsRedrawnAtMostEveryFiftyMillisecondsAndAtTheEnd) {
  ASSERT_TRUE(EXPORT(t(), "C:\\work\\BIG.PRN").ok());
  const std::vector<CountingTerminal::Shown>& shown = counting.shown;
  ASSERT_GE(shown.size(), 2u);
  // About one read of the clock a record: a second of its time, so 20 redraws and the last.
  EXPECT_LE(shown.size(), 22u);
  EXPECT_GE(shown.size(), 15u);
  EXPECT_EQ(shown.front().counter, "    1");
  EXPECT_EQ(shown.back().counter, " 1000");
  for (size_t i = 1; i + 1 < shown.size(); ++i) {
    EXPECT_GE(shown[i].ns - shown[i - 1].ns, 50'000'000) << i;
    EXPECT_LT(std::stoi(shown[i - 1].counter), std::stoi(shown[i].counter)) << i;
  }
  const std::string bytes = read("work/BIG.PRN");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 16 + records);
}

TEST_F(ExportFile, AnEmptyResultsFileGivesAnEmptyFile) {
  ASSERT_TRUE(EXPORT(t(), "C:\\work\\EMPTY.PRN").ok());
  EXPECT_TRUE(exists("work/EMPTY.PRN"));
  EXPECT_EQ(read("work/EMPTY.PRN"), "");
}

// A name that is a pipe (or a device) is refused at once: writing to it would wait for a
// reader that never comes. A file already there is replaced whole.
TEST_F(ExportFile, APipeOrADeviceIsRefusedAndAFileReplaced) {
  ASSERT_EQ(::mkfifo(path("work/PIPE.PRN").c_str(), 0600), 0);
  EXPECT_EQ(EXPORT(t(), "C:\\work\\PIPE.PRN").code, err::access_denied);
  std::filesystem::create_symlink("/dev/full", path("work/FULL.PRN"));
  EXPECT_EQ(EXPORT(t(), "C:\\work\\FULL.PRN").code, err::access_denied);
  write("work/OLD.PRN", std::string(100'000, 'x'));
  ASSERT_TRUE(EXPORT(t(), "C:\\work\\OLD.PRN").ok());
  EXPECT_EQ(read("work/OLD.PRN"), "");  // an empty results file exports nothing
}

// A full file in both directions, written in several large writes: every line as printf
// writes the same fields (times hh:mm:ss with a blank for a leading zero and 24 for
// midnight, numbers in %7.2f), none lost or doubled where one write ends and the next begins.
TEST_F(ExportFile, EveryLineOfALargeFileIsWhatPrintfWritesOfItsFields) {
  t().g.cur_direct_mode = 1;
  constexpr int records = 3000;
  t().results.set_buffered(true);
  auto time_of = [](int n) { return clock_value_of(n % 24, n * 7 % 60, n * 13 % 60, n % 100); };
  for (int n = 1; n <= records; ++n) {
    SnoRecord r;
    r.RECNO = static_cast<int16_t>(n);
    r.W_START = time_of(n);
    r.W_FINISH = time_of(n + 1);
    r.W_HOWLONG = n * 0.37;
    r.W_KBSEC = 1e7 / n;  // 8 digits and more for the first ones
    r.R_START = time_of(n + 2);
    r.R_FINISH = time_of(n + 3);
    r.R_HOWLONG = n % 2 ? 0.005 : 0;
    r.R_KBSEC = n % 3 ? 123.455 : -1.5;
    add(r);
  }
  ASSERT_TRUE(t().results.flush());
  ASSERT_TRUE(EXPORT(t(), "C:\\work\\FULL.PRN").ok());
  const std::string bytes = read("work/FULL.PRN");
  ASSERT_GT(bytes.size(), 3u * 65536);
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 16u + records);
  EXPECT_EQ(lines[4], "\"Samples = 3000\"");
  auto hms = [](int32_t v) {
    const int t = (v - 1) / 100, h = t / 3600 % 24, m = t / 60 % 60, s = t % 60;
    char out[16];
    std::snprintf(out, sizeof out, "%2d:%02d:%02d", h == 0 && m == 0 && s == 0 ? 24 : h, m, s);
    return std::string(out);
  };
  t().results.set(Order::physical);
  for (int n = 1; n <= records; ++n) {
    ASSERT_TRUE(t().results.next());
    const SnoRecord r = decode_sno(t().results);
    char want[200];
    std::snprintf(want, sizeof want, "\"%s\",\"%s\",%7.2f,%7.2f,%d,\"%s\",\"%s\",%7.2f,%7.2f",
                  hms(r.W_START).c_str(), hms(r.W_FINISH).c_str(), r.W_HOWLONG, r.W_KBSEC, n,
                  hms(r.R_START).c_str(), hms(r.R_FINISH).c_str(), r.R_HOWLONG, r.R_KBSEC);
    ASSERT_EQ(lines[static_cast<size_t>(15 + n)], want) << n;
  }
}

// Records that can no longer be read (the file was cut short by another program while the
// tester had it open) fail the export with the reason, instead of a file that ends early.
TEST_F(ExportFile, RecordsThatCannotBeReadFailTheExport) {
  t().results.set_buffered(true);
  for (int16_t n = 1; n <= 1000; ++n) add(sample(n, clock_value_of(9, 0), 0.5, 2.0));
  ASSERT_TRUE(t().results.flush());
  ASSERT_EQ(::truncate(path("work/korvalen.dat").c_str(), 48 + 700 * 122), 0);
  const FileStatus st = EXPORT(t(), "C:\\work\\CUT.PRN");
  EXPECT_EQ(st.code, err::read_fault);
  EXPECT_EQ(st.text, error_text(err::read_fault));
}

TEST_F(ExportFile, AveragesLeaveFailedLegsOut) {
  add(sample(1, 100, 0.5, 2.0));
  add(sample(2, 200, 9.0, 0.0));  // failed leg: E.T.R. 0
  add(sample(3, 300, 1.5, 0.6667));
  Averages a = run_averages(t().results, 1024);
  EXPECT_DOUBLE_EQ(a.w_secs, 1.0);
  EXPECT_DOUBLE_EQ(a.w_etr, 1.0);
  EXPECT_EQ(a.r_secs, 0);
  EXPECT_EQ(a.r_etr, 0);
}

TEST_F(ExportFile, TheWindowNamesTheFilePrnAndAsksBeforeReplacingIt) {
  add(sample(1, clock_value_of(9, 0), 0.5, 2.0));
  add(sample(2, clock_value_of(9, 1), 0.25, 4.0));
  Screen window;
  term.then([&] { window = screen(); }).type("FILE").keys({key::Enter});
  EXP_SELECT(t());
  EXPECT_EQ(window.at(12, 21).ch, U'╔');
  EXPECT_EQ(window.at(12, 21).attr, 0x1F);
  EXPECT_EQ(window.at(16, 61).ch, U'╝');
  EXPECT_EQ(window.text(13, 33, 18), "Export results as:");
  EXPECT_EQ(window.text(14, 27, 30), pad("C:\\work\\", 30));
  EXPECT_EQ(window.text(24, 2, 76), centred("Enter a filename and press [ENTER]", 76));
  const std::string exported = read("work/FILE.PRN");
  EXPECT_EQ(exported.substr(0, 20), "\"Source = \"\r\n\"Target");
  // The progress window was the last thing shown: both records counted.
  EXPECT_EQ(term.shown().text(13, 29, 18), "Converting record:");
  EXPECT_EQ(term.shown().text(13, 47, 5), "    2");
  EXPECT_EQ(text(24, 2, 76), centred("Make selection with cursor keys and press [ENTER]", 76));

  write("work/FILE.PRN", "kept");
  Screen asked, refused;
  // End first: the name goes behind the preset directory.
  term.keys({key::End}).type("FILE.TXT").keys({key::Enter}).then([&] { asked = screen(); });
  term.keys({'n'});
  term.pause_ms(1).then([&] { refused = screen(); }).keys({key::Esc});
  EXP_SELECT(t());
  EXPECT_EQ(asked.text(14, 27, 30), pad("C:\\work\\FILE.PRN", 30));
  EXPECT_EQ(asked.text(15, 24, 35), centred("File name exists! Overwrite? (Y/N)", 35));
  EXPECT_EQ(refused.text(15, 24, 35), std::string(35, ' '));
  EXPECT_EQ(refused.text(14, 27, 30), pad("C:\\work\\", 30));
  EXPECT_EQ(read("work/FILE.PRN"), "kept");

  term.type("FILE").keys({key::Enter, 'y'});
  EXP_SELECT(t());
  EXPECT_EQ(read("work/FILE.PRN"), exported);
}

TEST_F(ExportFile, ADirectoryThatIsNotThereIsRefusedWithABeep) {
  Screen refused;
  term.type("nodir\\X").keys({key::Enter}).then([&] { refused = screen(); }).keys({key::Esc});
  EXP_SELECT(t());
  EXPECT_EQ(refused.text(15, 24, 35), centred("Path Not Found", 35));
  EXPECT_EQ(term.bells(), 1);
  EXPECT_FALSE(exists("work/nodir"));
}

}  // namespace
}  // namespace kr::app
