/*
 * Drives a text area of fixed size with scripted keys and checks its text, its cursor and the key
 * that ended entry. The text is one string without line breaks, each line padded with blanks to
 * the full width, so an area of two lines of five gives ten characters. Keys are queued before
 * accept, which edits until a key ends the entry or the cursor would leave the area at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/form_test_rig.h"

namespace kr::form {
namespace {

using namespace key;

class TextAreaTest : public FormTest {};

// Two lines of five at row 10, column 20, keys typed, then Esc: the text and the cursor
// (line and column from 0) when Esc came.
struct MemoCase {
  const char* name;
  const char* start;
  std::vector<int> keys;
  const char* text;
  int line, column;
};

std::vector<int> typed(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST_F(TextAreaTest, EditingKeys) {
  // The cursor starts on the first place, and typing does not replace the preset as it does in an
  // entry field. Inserting and deleting stay within one line: x before abcde pushes the e out and
  // leaves fghij alone. Of eleven letters typed into ten places, the last takes the place of the
  // j, and the cursor stays on it.
  const MemoCase cases[] = {
      {"typing goes on to the next line", "", typed("abcdefg"), "abcdefg   ", 1, 2},
      {"insert drops what falls off the line", "abcdefghij", {'x'}, "xabcdfghij", 0, 1},
      {"ins overwrites", "abcdefghij", {Ins, 'x', 'y'}, "xycdefghij", 0, 2},
      {"enter starts the next line", "", {'a', 'b', Enter, 'c'}, "ab   c    ", 1, 1},
      {"down keeps the column", "", {Right, Right, Down, 'z'}, "       z  ", 1, 3},
      {"up at the top stays", "", {Up, 'z'}, "z         ", 0, 1},
      {"up", "", {Down, Right, Up, 'z'}, " z        ", 0, 2},
      {"end of line", "ab   cd   ", {End, 'x', Down, End, 'y'}, "abx  cdy  ", 1, 3},
      {"end of a full line", "abcdefghij", {End}, "abcdefghij", 0, 4},
      {"home", "abcdefghij", {Down, Right, Right, Home, 'x'}, "abcdexfghi", 1, 1},
      {"backspace pulls the line", "abcdefghij", {Right, Right, Backspace}, "acde fghij", 0, 1},
      {"backspace at a line start", "abcdefghij", {Down, Backspace}, "abcd fghij", 0, 4},
      {"del pulls the line", "abcdefghij", {Right, Del}, "acde fghij", 0, 1},
      {"left from a line start", "", {Down, Left, 'x'}, "    x     ", 1, 0},
      {"typing the last place stays", "", typed("abcdefghijk"), "abcdefghik", 1, 4},
  };
  for (const MemoCase& mc : cases) {
    ScriptedTerminal t(&clock);
    Console c(t, clock, exits);
    for (int k : mc.keys) t.keys({k});
    t.keys({Esc});
    TextArea area(c, 10, 20, 2, 5, 0x20, mc.start);
    EntryResult r = area.accept();
    EXPECT_FALSE(r.completed) << mc.name;
    EXPECT_EQ(area.text(), mc.text) << mc.name;
    EXPECT_EQ(t.shown().cursor.row, 10 + mc.line) << mc.name;
    EXPECT_EQ(t.shown().cursor.col, 20 + mc.column) << mc.name;
    EXPECT_TRUE(t.shown().cursor.visible) << mc.name;
    // The console's cursor is hidden after accept, while the terminal still shows the last picture
    // from during entry.
    EXPECT_FALSE(c.screen().cursor.visible) << mc.name;
  }
}

TEST_F(TextAreaTest, KeysThatEndEntry) {
  struct EndCase {
    std::vector<int> keys;
    Accept accept;
    bool completed;
    int key;
  };
  // Enter and Down complete the entry only from the last line. On that blank line End stays at
  // column 0, so four Rights reach column 4 and the fifth, with nowhere to go, ends the entry. In
  // the last row Tab, F5 and PgDn are passed over and Enter merely moves to line two.
  const EndCase cases[] = {
      {{Down, Enter}, {}, true, Enter},
      {{Down, Down}, {}, true, Down},
      {{Down, End, Right, Right, Right, Right, Right}, {}, true, Right},
      {{Esc}, {}, false, Esc},
      {{F10}, {}, false, F10},
      {{F5}, {.alerted = {F5}}, false, F5},
      {{Tab, F5, PgDn, Enter, Esc}, {}, false, Esc},
  };
  int i = 0;
  for (const EndCase& ec : cases) {
    ScriptedTerminal t(&clock);
    Console c(t, clock, exits);
    for (int k : ec.keys) t.keys({k});
    TextArea area(c, 10, 20, 2, 5, 0x20, "");
    EntryResult r = area.accept(ec.accept);
    EXPECT_EQ(r.completed, ec.completed) << i;
    EXPECT_EQ(r.key, ec.key) << i;
    EXPECT_TRUE(t.script_done()) << i;
    ++i;
  }
}

TEST_F(TextAreaTest, CommentMemoShowsFourLinesOfFifty) {
  screen().clear(attr::base);
  std::string memo = "First line of the comment";
  TextArea area(con, 11, 16, 4, 50, 0x20, memo);
  area.draw();
  // Four lines of fifty give 200 characters, however short the preset is.
  EXPECT_EQ(area.text().size(), 200u);
  EXPECT_EQ(chars(11, 16, 50), memo + std::string(25, ' '));
  for (int r = 11; r <= 14; ++r) EXPECT_TRUE(attrs_are(r, 16, 50, 0x20)) << r;
  // Column 66 is 16 + 50 and row 15 is 11 + 4, the first cells outside the area.
  EXPECT_EQ(screen().at(11, 66).attr, attr::base);
  EXPECT_EQ(screen().at(15, 16).attr, attr::base);
}

}  // namespace
}  // namespace kr::form
