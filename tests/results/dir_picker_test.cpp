#include "results/dir_picker.h"

#include <ctime>
#include <filesystem>
#include <set>
#include <vector>

#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "tests/support/file_times.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

uint16_t date_word(int y, int m, int d) {
  return static_cast<uint16_t>((y - 1980) << 9 | m << 5 | d);
}
uint16_t time_word(int h, int m) {
  return static_cast<uint16_t>(h << 11 | m << 5);
}

TEST(PickerRow, FieldsSitInTheirColumns) {
  struct Case {
    ListEntry e;
    const char* date;   // at window column 30
    const char* time;   // at window column 40: hh:mm and am/pm
    const char* attrs;  // at window column 49
  } cases[] = {
      {{"RUN1", "KRD", 1234, date_word(1995, 6, 7), time_word(12, 30), dosattr::read_only, ""},
       " 6/07/95",
       "12:30pm",
       "R"},
      {{"R2", "krd", 5, date_word(2026, 11, 20), time_word(13, 5),
        dosattr::hidden | dosattr::read_only | dosattr::system, ""},
       "11/20/26",
       " 1:05pm",
       "SRH"},
      {{"R3", "KRD", 5, date_word(2005, 1, 2), time_word(0, 30), dosattr::archive, ""},
       " 1/02/05",
       " 0:30am",
       ""},
  };
  for (const Case& c : cases) {
    const std::string row = list_row(c.e);  // from window column 3
    EXPECT_EQ(row.substr(27, 8), c.date);
    EXPECT_EQ(row.substr(37, 7), c.time);
    EXPECT_EQ(row.substr(46), c.attrs);
  }
  EXPECT_EQ(list_row(cases[0].e).substr(0, 25), "RUN1       KRD       1234");
  const ListEntry dir{"\\averylongname",  "",         0, date_word(2001, 2, 3), 0,
                      dosattr::directory, "<SUB DIR>"};
  EXPECT_EQ(list_row(dir).substr(0, 25), "\\averylon       <SUB DIR>");
}

TEST(PickerScroll, ScrollitMovesTopAndCursorAsTheKeysSay) {
  struct Case {
    int64_t count, top;
    int cursor, key;
    int64_t new_top;
    int new_cursor;
  } cases[] = {
      {12, 1, 5, key::Down, 1, 6},    // inside the window the bar moves
      {12, 1, 10, key::Down, 2, 10},  // at the last row the list scrolls
      {12, 3, 10, key::Down, 3, 10},  // and stops at the end
      {12, 2, 1, key::Up, 1, 1},
      {12, 1, 1, key::Up, 1, 1},
      {12, 1, 4, key::PgDn, 3, 4},   // limited to count - rows + 1
      {12, 3, 4, key::PgDn, 3, 10},  // already at the end: the bar goes to the last row
      {12, 3, 4, key::PgUp, 1, 4},
      {12, 1, 4, key::PgUp, 1, 1},
      {12, 1, 4, key::CtrlPgDn, 3, 10},
      {12, 3, 4, key::CtrlPgUp, 1, 1},
      {5, 1, 2, key::PgDn, 1, 5},  // fewer than 10: the first page stays
      {5, 1, 2, key::CtrlPgDn, 1, 5},
      {5, 1, 9, 'x', 1, 5},  // a bar beyond the entries comes back to the last
  };
  for (const Case& c : cases) {
    ScrollState s{.top = c.top, .cursor_row = c.cursor, .count = c.count};
    SCROLLIT(s, c.key);
    EXPECT_EQ(s.top, c.new_top) << c.count << " " << c.top << " " << c.cursor << " " << c.key;
    EXPECT_EQ(s.cursor_row, c.new_cursor)
        << c.count << " " << c.top << " " << c.cursor << " " << c.key;
  }
}

TEST(PickerSort, DirectoriesStayInFront) {
  std::vector<ListEntry> list = {
      {"\\..", "", 0, 900, 0, dosattr::directory, "<PRE DIR>"},
      {"b", "KRD", 30, 100, 0, 0, ""},
      {"\\big", "", 99999, 50, 0, dosattr::directory, "<SUB DIR>"},
      {"A", "krd", 20, 300, 0, 0, ""},
  };
  sort_entries(list, 3);  // size
  EXPECT_EQ(list[0].name, "\\..");
  EXPECT_EQ(list[1].name, "\\big");
  EXPECT_EQ(list[2].name, "A");
  EXPECT_EQ(list[3].name, "b");
  sort_entries(list, 4);  // date: directories first, in their new order
  EXPECT_EQ(list[0].name, "\\big");
  EXPECT_EQ(list[1].name, "\\..");
  EXPECT_EQ(list[2].name, "b");
  sort_entries(list, 1);  // name, without regard to case
  EXPECT_EQ(list[2].name, "A");
  EXPECT_EQ(list[3].name, "b");
}

// work/sets: two subdirectories, three results files of which one with a long name and one
// in lower case, and files of other kinds that are never listed.
class Picker : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(t().p.screen());
    for (const char* d : {"work/sets", "work/sets/alpha", "work/sets/beta"})
      std::filesystem::create_directory(path(d));
    file("work/sets/RUN1.KRD", 100, 1995, 6, 7, 12, 30);
    file("work/sets/LONGNAMEDSET.KRD", 300, 2005, 3, 4, 9, 7);
    file("work/sets/run2.krd", 50, 2010, 1, 2, 13, 5);
    file("work/sets/notes.txt", 10, 2010, 1, 2, 13, 5);
    file("work/sets/RUN1.hdr", 10, 2010, 1, 2, 13, 5);
    ASSERT_TRUE(t().p.dos.change_dir("C:\\work\\sets").ok());
  }
  void file(const std::string& rel, size_t size, int y, int mo, int d, int h, int mi) {
    write(rel, std::string(size, 'x'));
    ASSERT_TRUE(test::set_mtime(path(rel), y, mo, d, h, mi));
  }
  // List row r (1 to 10) on the screen s: name, extension and size or type.
  static std::string name_at(const Screen& s, int r) { return s.text(10 + r, 16, 9); }
  static std::string ext_at(const Screen& s, int r) { return s.text(10 + r, 27, 3); }
  static std::string size_at(const Screen& s, int r) { return s.text(10 + r, 32, 9); }
  static int bar_row(const Screen& s) {
    for (int r = 1; r <= 10; ++r)
      if (s.at(10 + r, 15).attr == attr::pulldown_bar) return r;
    return 0;
  }
  void capture(Screen& into) {
    term.then([this, &into] { into = screen(); });
  }
  // Ctrl-S, and Enter on the first item of the sort window: by name.
  void sort_by_name() { term.keys({key::CtrlS, key::Enter}); }
};

TEST_F(Picker, ListsParentSubdirectoriesAndResultsFilesOnly) {
  Screen s;
  capture(s);
  term.keys({key::Esc});
  std::string name = "kept";
  GETDIRECT(t(), name);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(s.at(6, 14).ch, U'╔');
  EXPECT_EQ(s.at(21, 67).ch, U'╝');
  EXPECT_EQ(s.text(7, 17, 18), "Current directory:");
  EXPECT_EQ(s.text(7, 36, 30), pad("C:\\work\\sets", 30));
  for (auto [col, title] : {std::pair<int, const char*>{18, "Filename"},
                            {34, "Size"},
                            {45, "Date"},
                            {54, "Time"},
                            {62, "Attr"}})
    EXPECT_EQ(s.text(9, col, 4), std::string(title).substr(0, 4));
  EXPECT_EQ(name_at(s, 1), "\\..      ");
  EXPECT_EQ(size_at(s, 1), "<PRE DIR>");
  std::set<std::string> dirs{name_at(s, 2), name_at(s, 3)};
  EXPECT_EQ(dirs, (std::set<std::string>{"\\alpha   ", "\\beta    "}));
  EXPECT_EQ(size_at(s, 2), "<SUB DIR>");
  std::set<std::string> files;
  for (int r = 4; r <= 6; ++r) files.insert(name_at(s, r) + "." + ext_at(s, r) + size_at(s, r));
  EXPECT_EQ(files, (std::set<std::string>{"LONGNAMED.KRD      300", "RUN1     .KRD      100",
                                          "run2     .krd       50"}));
  EXPECT_EQ(s.text(17, 15, 52), std::string(52, ' '));
  EXPECT_EQ(bar_row(s), 1);
  EXPECT_EQ(s.at(11, 66).attr, attr::pulldown_bar);  // 52 columns wide
}

TEST_F(Picker, SortsAndReturnsTheFullNameOfTheChosenFile) {
  Screen by_date;
  term.keys({key::CtrlS, key::Right, key::Right, key::Right, key::Enter});
  capture(by_date);
  sort_by_name();
  term.keys({key::Down, key::Down, key::Down, key::Enter});
  std::string name;
  GETDIRECT(t(), name);
  EXPECT_EQ(name, "C:\\work\\sets\\LONGNAMEDSET.KRD");
  // The directories, dated today, still head the list sorted by date.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(by_date.text(10 + r, 37, 3), "DIR") << r;
  EXPECT_EQ(name_at(by_date, 4), "RUN1     ");
  EXPECT_EQ(by_date.text(14, 43, 8), " 6/07/95");
  EXPECT_EQ(by_date.text(14, 53, 7), "12:30pm");
  EXPECT_EQ(name_at(by_date, 5), "LONGNAMED");
  EXPECT_EQ(by_date.text(15, 43, 8), " 3/04/05");
  EXPECT_EQ(name_at(by_date, 6), "run2     ");
  EXPECT_EQ(by_date.text(16, 53, 7), " 1:05pm");
}

TEST_F(Picker, EnterWalksIntoASubdirectoryAndBack) {
  Screen in_alpha, back;
  sort_by_name();
  term.keys({key::Down, key::Enter});
  capture(in_alpha);
  term.keys({key::Enter});
  capture(back);
  term.keys({key::Esc});
  std::string name = "kept";
  GETDIRECT(t(), name);
  EXPECT_EQ(in_alpha.text(7, 36, 30), pad("C:\\work\\sets\\alpha", 30));
  EXPECT_EQ(name_at(in_alpha, 1), "\\..      ");
  EXPECT_EQ(name_at(in_alpha, 2), std::string(9, ' '));
  EXPECT_EQ(back.text(7, 36, 30), pad("C:\\work\\sets", 30));
  EXPECT_EQ(bar_row(back), 1);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(t().p.dos.current(), "C:\\work\\sets");  // the caller puts its own back
}

TEST_F(Picker, ADirectoryThatCannotBeEnteredShowsTheErrorWindow) {
  Screen error, after;
  sort_by_name();
  term.keys({key::Down}).then([this] { std::filesystem::remove(path("work/sets/alpha")); });
  term.keys({key::Enter});
  capture(error);
  term.keys({' '});
  capture(after);
  term.keys({key::Esc});
  std::string name;
  GETDIRECT(t(), name);
  EXPECT_EQ(error.text(21, 15, 52), centred("Path Not Found - Press any key", 52));
  EXPECT_EQ(error.at(20, 14).ch, U'┌');
  EXPECT_EQ(after.text(21, 15, 52), repeated("═", 52));  // the picker's frame again
  EXPECT_EQ(name_at(after, 2), "\\alpha   ");            // the list stays as it was
  EXPECT_EQ(bar_row(after), 2);
  EXPECT_EQ(t().p.dos.current(), "C:\\work\\sets");
}

TEST_F(Picker, TwelveEntriesScroll) {
  std::filesystem::create_directory(path("work/many"));
  for (int i = 1; i <= 11; ++i)
    write("work/many/F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".KRD", "x");
  ASSERT_TRUE(t().p.dos.change_dir("C:\\work\\many").ok());
  struct Case {
    std::vector<int> keys;
    const char* first;
    int bar;
  } cases[] = {
      {{}, "\\..", 1},
      {std::vector<int>(10, key::Down), "F01", 10},
      {std::vector<int>(13, key::Down), "F02", 10},
      {{key::PgDn}, "F02", 1},
      {{key::PgDn, key::PgDn}, "F02", 10},
      {{key::CtrlPgDn, key::PgUp}, "\\..", 10},
      {{key::CtrlPgDn, key::PgUp, key::PgUp}, "\\..", 1},
      {{key::CtrlPgDn, key::CtrlPgUp}, "\\..", 1},
  };
  for (const Case& c : cases) {
    Screen s;
    sort_by_name();
    for (int k : c.keys) term.keys({k});
    capture(s);
    term.keys({key::Esc});
    std::string name;
    GETDIRECT(t(), name);
    EXPECT_EQ(name_at(s, 1), pad(c.first, 9)) << c.keys.size() << " keys";
    EXPECT_EQ(bar_row(s), c.bar) << c.keys.size() << " keys";
  }
}

// Host names are UTF-8: é (0x82 in the code page) is shown and entered; U+4E2D, which the
// code page lacks, is shown as "?" and refused with a beep, as a directory and as a file.
TEST_F(Picker, ShowsAccentedNamesAndRefusesThoseTheCodePageCannotShow) {
  for (const char* d : {"work/names", "work/names/\xc3\xa9", "work/names/\xe4\xb8\xad"})
    std::filesystem::create_directory(path(d));
  write("work/names/\xe4\xb8\xad.KRD", "x");
  ASSERT_TRUE(t().p.dos.change_dir("C:\\work\\names").ok());
  Screen listed, refused, entered;
  sort_by_name();  // "\?" sorts before "\é"
  capture(listed);
  term.keys({key::Down, key::Enter});             // on "\?"
  term.keys({key::Down, key::Down, key::Enter});  // on "?.KRD"
  capture(refused);
  term.keys({key::Up, key::Enter});  // on "\é"
  capture(entered);
  term.keys({key::Esc});
  std::string name = "kept";
  GETDIRECT(t(), name);
  EXPECT_EQ(name_at(listed, 2), "\\?       ");
  EXPECT_EQ(name_at(listed, 3), "\\\xc3\xa9       ");
  EXPECT_EQ(name_at(listed, 4) + ext_at(listed, 4), "?        KRD");
  EXPECT_EQ(con.sounds().size(), 2u);
  EXPECT_EQ(refused.text(7, 36, 30), pad("C:\\work\\names", 30));  // still there
  EXPECT_EQ(bar_row(refused), 4);
  EXPECT_EQ(entered.text(7, 36, 30), "C:\\work\\names\\\xc3\xa9" + std::string(15, ' '));
  EXPECT_EQ(t().p.dos.current(), "C:\\work\\names\\\x82");
  EXPECT_EQ(name, "kept");
}

TEST_F(Picker, AnEmptyRootReturnsAtOnce) {
  ASSERT_TRUE(t().p.dos.change_dir("N:\\").ok());
  std::string name = "kept";
  GETDIRECT(t(), name);  // reads no key
  EXPECT_EQ(name, "kept");
}

}  // namespace
}  // namespace kr::app
