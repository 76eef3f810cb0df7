// A real run's results taken through the File menu in a real terminal: commented, saved,
// retrieved into a fresh working set, browsed and exported; and the directory picker.
#include <signal.h>

#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

// Plays a user at the File menu by keystrokes, then checks text at fixed rows and columns of the
// terminal and bytes in the work directory. The fixture starts the program before each test, and
// make_run takes it from the main menu through a complete run and back. file_item also starts from
// the main menu, so a test waits for that menu before choosing the next item. crlf_lines cuts the
// exported bytes at each CR LF pair; bytes after the last pair fail the test and are left out of
// the result, while empty input gives no lines and passes.
std::vector<std::string> crlf_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", from)) {
    lines.push_back(bytes.substr(from, p - from));
    from = p + 2;
  }
  EXPECT_EQ(from, bytes.size()) << "text after the last line end";
  return lines;
}

class Results : public TesterSession {
 protected:
  void SetUp() override {
    TesterSession::SetUp();
    start();
  }
  // n counts from 1 at Retrieve, where the highlight stands when the menu opens, so n - 1 presses
  // of Down reach the item: 3 presses Down twice and lands on Comment.
  void file_item(int n) {
    menu(1);
    ASSERT_TRUE(pty.wait_for_text_at(5, 23, " Retrieve  ")) << pty.dump();
    for (int i = 1; i < n; ++i) pty.press("Down");
    pty.press("Enter");
  }
  void main_menu() { ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump(); }
  // Needs the main menu showing and leaves it showing. The count must be a single digit, because
  // the wait below puts eight blanks before it to fill the panel's nine columns; "12" would be
  // looked for one column too far right.
  void make_run(const std::string& samples) {
    menu(2);
    for (auto [item, text] : {std::pair{1, "F:\\"}, {2, "T:\\"}}) {
      setup_item(item);
      ASSERT_TRUE(wait_text("Drive and Subdirectory")) << pty.dump();
      enter_text(text);
    }
    setup_item(3);
    pty.press("Enter");  // 1 Kb
    setup_item(4);
    ASSERT_TRUE(wait_text("Number of Samples:")) << pty.dump();
    enter_text(samples);
    ASSERT_TRUE(pty.wait_for_text_at(11, 56, "        " + samples)) << pty.dump();
    pty.press("Esc");
    main_menu();
    menu(3);
    ASSERT_TRUE(pty.wait_for_text_at(9, 22, " Text  ")) << pty.dump();
    pty.press("Enter");
    ASSERT_TRUE(wait_text("Completed.  Press any key to continue...")) << pty.dump();
    // The finished run holds its screen until a key comes, so the main menu can't appear before
    // this press.
    pty.press("Space");
    main_menu();
  }
};

TEST_F(Results, CommentSaveRetrieveBrowseAndExport) {
  make_run("3");
  file_item(3);  // Comment
  ASSERT_TRUE(wait_text("[ESC] to abort edit")) << pty.dump();
  pty.type("link to the nas");
  pty.press("F10");
  main_menu();
  file_item(2);  // Save As
  ASSERT_TRUE(wait_text("Save current results as:")) << pty.dump();
  enter_text("RUN1");
  main_menu();
  // The name was typed without an extension; the panel shows the one the save added.
  EXPECT_EQ(pty.text(23, 13, 8), "RUN1.KRD");
  for (const char* f : {"RUN1.KRD", "RUN1.k01", "RUN1.hdr", "RUN1.mem"})
    EXPECT_TRUE(exists(std::string("work/") + f)) << f;

  menu(5);  // Exit: saved, so nothing is asked, and the working set is emptied
  // The emptied working set is checked through a second program in the same directory, so the
  // first must have ended before that one starts.
  ASSERT_TRUE(pty.wait_exit().has_value()) << pty.dump();
  Pty fresh;
  start(fresh);
  // A blank source and the name New show that nothing carried over, so the values checked after
  // the retrieve can only come from RUN1.
  EXPECT_EQ(fresh.text(7, 46, 3), "   ");
  EXPECT_EQ(fresh.text(23, 13, 3), "New");
  fresh.press("Enter");  // File
  ASSERT_TRUE(fresh.wait_for_text_at(5, 23, " Retrieve  ")) << fresh.dump();
  fresh.press("Enter");
  ASSERT_TRUE(fresh.wait_for_text("Name of file to retrieve:")) << fresh.dump();
  fresh.type("RUN1");
  fresh.press("Enter");
  ASSERT_TRUE(fresh.wait_for_text_at(24, 36, "Main Menu")) << fresh.dump();
  // Retrieving brings back the setup as well as the samples: both locations, the 1 Kb size as 1024
  // bytes and the sample count, the numbers right-aligned in nine columns.
  EXPECT_EQ(fresh.text(7, 46, 3), "F:\\");
  EXPECT_EQ(fresh.text(8, 46, 3), "T:\\");
  EXPECT_EQ(fresh.text(10, 56, 9), "     1024");
  EXPECT_EQ(fresh.text(11, 56, 9), "        3");
  EXPECT_EQ(fresh.text(23, 13, 8), "RUN1.KRD");

  // Browse: three samples and their averages.
  for (const char* k : {"Home", "Down", "Down", "Down", "Enter", "Enter"}) fresh.press(k);
  ASSERT_TRUE(fresh.wait_for_text("Source to Target")) << fresh.dump();
  // Record numbers 1 to 3 stand in rows 7 to 9, right-aligned in four columns; the blank in row 10
  // shows there is no fourth record.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(fresh.text(7 + r, 39, 4), "   " + std::to_string(r + 1));
  EXPECT_EQ(fresh.text(10, 39, 4), "    ");
  EXPECT_EQ(fresh.text(19, 4, 8), "Averages");
  fresh.press("Esc");
  ASSERT_TRUE(fresh.wait_for_text_at(24, 36, "Main Menu")) << fresh.dump();

  // Export, and the file's lines.
  for (const char* k : {"Home", "Enter", "End", "Enter"}) fresh.press(k);
  // The End key just sent picks the last item of the File menu, which is Export.
  ASSERT_TRUE(fresh.wait_for_text("Export results as:")) << fresh.dump();
  fresh.type("OUT");
  fresh.press("Enter");
  ASSERT_TRUE(fresh.wait_for_text_at(24, 36, "Main Menu")) << fresh.dump();
  std::vector<std::string> lines = crlf_lines(read("work/OUT.PRN"));
  // Sixteen lines of heading, 0 to 15, and one line for each of the three samples make 19.
  ASSERT_EQ(lines.size(), 19u) << read("work/OUT.PRN");
  EXPECT_EQ(lines[0], "\"Source = F:\\\"");
  EXPECT_EQ(lines[1], "\"Target = T:\\\"");
  EXPECT_EQ(lines[2], "\"Transfer Size = 1024\"");
  EXPECT_EQ(lines[3].substr(0, 12), "\"Run Date = ");
  EXPECT_EQ(lines[4], "\"Samples = 3\"");
  EXPECT_EQ(lines[5], "\"Frequency = 0\"");
  EXPECT_EQ(lines[6], "\"Unique Target Names = 0\"");
  EXPECT_EQ(lines[7], "\" \"");
  EXPECT_EQ(lines[8], "\"link to the nas" + std::string(35, ' ') + "\"");
  // Comment lines are padded to 50 characters inside the quotes: the 15 typed here and 35 blanks.
  // The next one was never filled in and is still written at full width.
  EXPECT_EQ(lines[9], "\"" + std::string(50, ' ') + "\"");
  EXPECT_EQ(lines[13], "\"      Source to Target\"");
  EXPECT_EQ(lines[15], "\"Start\",\"Finish\",\"Secs\",\"ETR\",\"Record\"");
  for (int i = 0; i < 3; ++i) {
    // "hh:mm:ss","hh:mm:ss",secs,etr,n with the numbers right-aligned in 7, 2 decimals
    std::vector<std::string> f;
    std::stringstream ss(lines[16 + static_cast<size_t>(i)]);
    for (std::string part; std::getline(ss, part, ',');) f.push_back(part);
    ASSERT_EQ(f.size(), 5u) << lines[16 + static_cast<size_t>(i)];
    // Eight characters of time and two quotes make 10; the first colon follows the opening quote
    // and two hour digits, at index 3.
    EXPECT_EQ(f[0].size(), 10u);
    EXPECT_EQ(f[0].front(), '"');
    EXPECT_EQ(f[0][3], ':');
    EXPECT_EQ(f[1].size(), 10u);
    EXPECT_EQ(f[2].size(), 7u);
    EXPECT_EQ(f[2][4], '.');
    // This number may outgrow its seven columns, so its point is found from the end: in a field of
    // 8 characters it is at index 5.
    EXPECT_GE(f[3].size(), 7u);
    EXPECT_EQ(f[3][f[3].size() - 3], '.');
    EXPECT_EQ(f[4], std::to_string(i + 1));
  }
}

TEST_F(Results, RetrieveOfADamagedSetChangesNothing) {
  make_run("2");
  file_item(2);
  ASSERT_TRUE(wait_text("Save current results as:")) << pty.dump();
  enter_text("GOOD");
  main_menu();
  dir.write_file("work/BAD.KRD", "not a results file");
  // The hdr and k01 files are sound copies from GOOD, so among these three only the KRD has the
  // wrong contents.
  std::filesystem::copy_file(dir.path() / "work/GOOD.hdr", dir.path() / "work/BAD.hdr");
  std::filesystem::copy_file(dir.path() / "work/GOOD.k01", dir.path() / "work/BAD.k01");
  std::string before = read("work/korvalen.dat");
  file_item(1);
  ASSERT_TRUE(wait_text("Name of file to retrieve:")) << pty.dump();
  enter_text("BAD");
  // Any text in this stretch of row 15 counts as the refusal, whatever its wording. Without the
  // wait, the file could be compared before the retrieve had been tried.
  ASSERT_TRUE(pty.wait_until([&] {
    return pty.text(15, 9, 30).find_first_not_of(' ') != std::string::npos;
  })) << pty.dump();
  pty.press("Esc");
  EXPECT_EQ(read("work/korvalen.dat"), before);
}

TEST_F(Results, ThePickerListsSortsAndScrollsResultsSets) {
  dir.make_dir("work/sets/older");
  dir.make_dir("work/sets/newer");
  // S0 is the largest at 100 bytes and S9 the smallest at 91, so order by size is the reverse of
  // order by name and the two can't be confused.
  for (int i = 0; i < 10; ++i)
    dir.write_file("work/sets/S" + std::to_string(i) + ".KRD",
                   std::string(static_cast<size_t>(100 - i), 'x'));
  dir.write_file("work/sets/notes.txt", "not listed");
  dir.write_file("work/sets/lower.krd", "listed too");
  file_item(1);
  ASSERT_TRUE(wait_text("Name of file to retrieve:")) << pty.dump();
  pty.press("F5");
  ASSERT_TRUE(wait_text("Current directory:")) << pty.dump();
  ASSERT_TRUE(wait_text("\\sets")) << pty.dump();
  // Row 11 is the first of the list. Here it already holds a subdirectory; inside sets the parent
  // entry takes it.
  EXPECT_EQ(pty.text(11, 32, 9), "<SUB DIR>");
  pty.press("Enter");  // into sets
  ASSERT_TRUE(wait_text("W:\\sets")) << pty.dump();
  EXPECT_EQ(pty.text(11, 16, 9), "\\..      ");
  EXPECT_EQ(pty.text(11, 32, 9), "<PRE DIR>");
  EXPECT_FALSE(pty.contains("notes"));
  EXPECT_TRUE(pty.contains("lower"));
  pty.press("Ctrl-S");
  ASSERT_TRUE(wait_text("Sort by:")) << pty.dump();
  for (const char* k : {"Right", "Right", "Enter"}) pty.press(k);  // Size
  ASSERT_TRUE(pty.wait_until([&] { return !pty.contains("Sort by:"); })) << pty.dump();
  // The parent and the two directories stay ahead of the files when the list is sorted by size.
  EXPECT_EQ(pty.text(11, 32, 9), "<PRE DIR>");
  EXPECT_EQ(pty.text(12, 32, 9), "<SUB DIR>");
  EXPECT_EQ(pty.text(13, 32, 9), "<SUB DIR>");
  EXPECT_EQ(pty.text(14, 16, 5), "lower");  // 10 bytes, the smallest set
  EXPECT_EQ(pty.text(15, 16, 2), "S9");
  // 14 entries in 10 rows: the end of the list scrolls into view.
  pty.press("Ctrl-PgDn");
  ASSERT_TRUE(pty.wait_for_text_at(20, 16, "S0")) << pty.dump();
  pty.press("Enter");
  ASSERT_TRUE(pty.wait_until([&] { return !pty.contains("Current directory:"); })) << pty.dump();
  pty.press("Esc");
}

}  // namespace
}  // namespace kr::test
