/*
 * Feeds scripted keys to one-line entry fields and checks the value, the key that ended entry, the
 * cursor and the beeps. The keys are queued on a scripted terminal first, and accept then takes
 * them until one ends the entry, so a script needs an ending key or a field that completes when
 * full. The table tests build a terminal and a console for each row, while the others share the
 * fixture's con, term and screen. Callbacks queued with then look at the picture between two keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/form_test_rig.h"

namespace kr::form {
namespace {

using namespace key;

class EntryTest : public FormTest {};

// Keys typed into a field, then Enter: the value, where the cursor stood when Enter came
// (counted from the field's first column) and the beeps.
struct EditCase {
  const char* name;
  EntrySpec layout;
  const char* start;
  std::vector<int> keys;
  const char* value;
  int cursor;
  int beeps = 0;
};

constexpr EntrySpec text8{.row = 5, .col = 10, .width = 8};
constexpr EntrySpec upper8{.row = 5, .col = 10, .width = 8, .upper = true};
constexpr EntrySpec number4{.row = 5, .col = 10, .width = 4, .kind = EntryKind::number};
// Five places hold four digits and the colon; the date's eight hold six digits and two slashes.
// The cursor steps over these separators.
constexpr EntrySpec time5{.row = 5, .col = 10, .width = 5, .kind = EntryKind::time};
constexpr EntrySpec date8{.row = 5, .col = 10, .width = 8, .kind = EntryKind::date};

// Each character becomes a key code of its own. The braces pick the vector's iterator-pair
// constructor, because the iterators cannot convert to int.
std::vector<int> typed(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST_F(EntryTest, EditingKeys) {
  // Rows with a preset mostly begin with an editing key, since a character typed first would
  // replace the value. F5, PgDn and CtrlS do not count as editing, so the c after them stands
  // alone. The cursor shows at most on the last place: eight letters in text8 leave it at 7, yet
  // Backspace then removes the h. In 12:34, two Rights from Home go from place 0 to 1 and over the
  // colon to 3, so a 5 gives 12:54.
  const EditCase cases[] = {
      {"typing", text8, "", typed("abc"), "abc", 3},
      {"inserts by default", text8, "abc", {Home, 'x'}, "xabc", 1},
      {"ins overwrites", text8, "abc", {Home, Ins, 'x'}, "xbc", 1},
      {"ins twice inserts", text8, "abc", {Home, Ins, Ins, 'x'}, "xabc", 1},
      {"end goes past the text", text8, "abcd", {End}, "abcd", 4},
      {"backspace deletes before", text8, "abcd", {End, Backspace}, "abc", 3},
      {"backspace at the start", text8, "abcd", {Home, Backspace}, "abcd", 0},
      {"del deletes at", text8, "abcd", {Home, Right, Del}, "acd", 1},
      {"del behind the text", text8, "abcd", {Del, 'x'}, "abcdx", 5},
      {"left and right", text8, "abcd", {Home, Right, Right, Right, Left, 'x'}, "abxcd", 3},
      {"right stops at the last place",
       text8,
       "ab",
       {End, Right, Right, Right, Right, Right, Right, Right},
       "ab",
       7},
      {"full field refuses inserts", text8, "abcdefgh", {End, 'x'}, "abcdefgh", 7, 1},
      {"overwrite in a full field", text8, "abcdefgh", {Home, Ins, 'x', 'y'}, "xycdefgh", 2},
      {"last place keeps the cursor", text8, "", typed("abcdefgh"), "abcdefgh", 7},
      {"backspace behind the last place",
       text8,
       "",
       {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', Backspace},
       "abcdefg",
       7},
      {"right goes behind a full field",
       text8,
       "abcdefgh",
       {Home, End, Left, Right, Backspace},
       "abcdefg",
       7},
      {"inner blanks stay", text8, "", typed("a b  "), "a b", 5},
      {"upper", upper8, "", typed("aB1z"), "AB1Z", 4},
      {"number refuses letters", number4, "", typed("1a-2"), "1-2", 3, 1},
      {"number takes signs", number4, "", typed("+12"), "+12", 3},
      {"unknown keys leave the value to replace", text8, "ab", {F5, PgDn, CtrlS, 'c'}, "c", 1},
      {"a refused character leaves it too", number4, "12", typed("x7"), "7", 1, 1},
      {"time fills the digits", time5, "", typed("0930"), "09:30", 4},
      {"time skips the colon", time5, "12:34", {Home, Right, Right, '5'}, "12:54", 4},
      {"time backspace goes over the colon",
       time5,
       "12:34",
       {Home, Right, Right, Backspace, '7'},
       "17:34",
       3},
      {"time left goes over the colon",
       time5,
       "12:34",
       {Home, Right, Right, Left, '0'},
       "10:34",
       3},
      {"time refuses letters", time5, "", typed("1x"), "1 :", 1, 1},
      {"time del blanks one digit", time5, "12:34", {Home, Del}, " 2:34", 0},
      {"time ins does nothing", time5, "12:34", {Home, Ins, '9'}, "92:34", 1},
      {"time full refuses more", time5, "12:34", {End, '0'}, "12:34", 4, 1},
      {"time backspaces from its end", time5, " 9:30", {Backspace, Backspace, Backspace}, "", 1},
      {"blank time has no value",
       time5,
       " 9:30",
       {Home, Del, Right, Del, Right, Del, Right, Del},
       "",
       4},
      {"date edited from its start", date8, " 1/02/24", {Home, '1', '2'}, "12/02/24", 3},
      {"date over both slashes", date8, "", typed("123124"), "12/31/24", 7},
  };
  for (const EditCase& ec : cases) {
    // A terminal for each row starts the script and the bell count afresh, so a failing row does
    // not upset the next.
    ScriptedTerminal t(&clock);
    Console c(t, clock, exits);
    for (int k : ec.keys) t.keys({k});
    t.keys({Enter});
    Entry e(c, ec.layout, ec.start);
    EntryResult r = e.accept();
    EXPECT_TRUE(r.completed) << ec.name;
    EXPECT_EQ(e.value(), ec.value) << ec.name;
    EXPECT_EQ(t.shown().cursor.col - ec.layout.col, ec.cursor) << ec.name;
    EXPECT_EQ(t.shown().cursor.row, ec.layout.row) << ec.name;
    // The terminal still holds the picture shown before Enter, with the cursor on. On the
    // console's own screen the cursor is hidden once accept returns, which KeysThatEndEntry
    // checks.
    EXPECT_TRUE(t.shown().cursor.visible) << ec.name;
    EXPECT_EQ(t.bells(), ec.beeps) << ec.name;
  }
}

TEST_F(EntryTest, KeysThatEndEntry) {
  struct EndCase {
    std::vector<int> keys;
    Accept accept;
    bool completed;
    int key;
  };
  // Of the plain keys here, Enter and Tab complete the entry, while Esc and the keys that move
  // between fields end it uncompleted. An alias decides how the entry ends but not what is
  // reported: Right standing for Enter completes it, and the result still names Right.
  const EndCase cases[] = {
      {{Enter}, {}, true, Enter},
      {{Tab}, {}, true, Tab},
      {{Esc}, {}, false, Esc},
      {{Up}, {}, false, Up},
      {{BackTab}, {}, false, BackTab},
      {{Down}, {}, false, Down},
      {{F5}, {.alerted = {F5}}, false, F5},
      {{'x'}, {.alerted = {'x'}}, false, 'x'},  // an alerted character is not typed
      {{Right}, {.aliases = {{Right, Enter}}}, true, Right},
  };
  // The rows have no names, so failures are told apart by their index.
  int i = 0;
  for (const EndCase& ec : cases) {
    ScriptedTerminal t(&clock);
    Console c(t, clock, exits);
    for (int k : ec.keys) t.keys({k});
    Entry e(c, text8, "ab");
    EntryResult r = e.accept(ec.accept);
    EXPECT_EQ(r.completed, ec.completed) << i;
    EXPECT_EQ(r.key, ec.key) << i;
    // The key that ends the entry must not get into the value, not even an alerted x.
    EXPECT_EQ(e.value(), "ab") << i;
    EXPECT_FALSE(c.screen().cursor.visible) << i;
    ++i;
  }
}

TEST_F(EntryTest, LongTextScrollsSideways) {
  const EntrySpec layout{.row = 13, .col = 27, .width = 30, .max_len = 40, .attr = 0x2F};
  screen().clear(attr::base);
  Entry e(con, layout, "");
  std::string text;
  // The letters repeat only after 26 places, so a view shifted by a few columns cannot match by
  // chance.
  for (int i = 0; i < 40; ++i) text += static_cast<char>('A' + i % 26);
  term.type(text.substr(0, 35));
  // The callback runs inside accept, so the locals it captures by reference are still alive. The
  // cursor is at index 35, behind the last letter, and the 30 columns show indexes 6 to 35: 29
  // letters and the blank under the cursor.
  term.then([&] {
    // After 35 characters the field shows the 30 that end at the cursor's place.
    EXPECT_EQ(term.shown().text(13, 27, 30), text.substr(6, 29) + " ");
    EXPECT_EQ(term.shown().cursor.col, 27 + 29);
  });
  term.keys({Home});
  term.then([&] {
    EXPECT_EQ(term.shown().text(13, 27, 30), text.substr(0, 30));
    EXPECT_EQ(term.shown().cursor.col, 27);
  });
  term.keys({End});
  term.type(text.substr(35, 5)).type("Z");  // the 41st character does not fit
  term.keys({Enter});
  EntryResult r = e.accept();
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(e.value(), text);
  EXPECT_EQ(term.bells(), 1);
  // With 40 characters the text is full and the cursor rests on index 39, so the view runs from 10
  // to 39. This is the terminal's last picture during entry; the checks after it read the
  // console's screen once accept has returned.
  EXPECT_EQ(term.shown().text(13, 27, 30), text.substr(10, 30));
  // Left alone, the field shows its beginning, in its own colour only.
  EXPECT_EQ(chars(13, 27, 30), text.substr(0, 30));
  EXPECT_TRUE(attrs_are(13, 27, 30, 0x2F));
  // Column 57 is 27 + 30, the first cell to the right of the field.
  EXPECT_EQ(screen().at(13, 57).attr, attr::base);
}

// Every kind of field starts alike: the cursor behind its preset value, the first character
// typed replacing the value, an editing key first editing it from there.
TEST_F(EntryTest, EveryFieldStartsBehindItsValueAndTheFirstCharacterReplacesIt) {
  const EntrySpec path30{.row = 5, .col = 10, .width = 30};
  const EntrySpec number12{.row = 5, .col = 10, .width = 12, .kind = EntryKind::number};
  // The order of these rows must match the columns of want below, which are picked by the row's
  // position.
  struct Kind {
    const char* name;
    EntrySpec layout;
    const char* preset;
    int starts_at;
  } kinds[] = {
      {"path", path30, "NUL", 3},
      {"number", number12, "12", 2},
      {"time", time5, "12:30", 4},  // a full field: shown on its last place
      {"date", date8, " 1/02/24", 7},
  };
  // Number 12 after Left has the cursor between its digits, so 5 is inserted and gives 152. A time
  // or date overwrites instead. Behind 12:30, Left steps onto the last digit and Backspace blanks
  // it, so a 5 gives 12:35 either way.
  struct Step {
    const char* what;
    std::vector<int> keys;
    const char* want[4];  // path, number, time, date
  } steps[] = {
      {"typed", typed("15"), {"15", "15", "15:", "15/  /"}},
      {"typed after Backspace", {Backspace, '5'}, {"NU5", "15", "12:35", " 1/02/25"}},
      {"typed after Left", {Left, '5'}, {"NU5L", "152", "12:35", " 1/02/25"}},
      {"typed after End", {End, '5'}, {"NUL5", "125", "12:30", " 1/02/24"}},
      {"typed after Home", {Home, '5'}, {"5NUL", "512", "52:30", "51/02/24"}},
  };
  for (const Kind& kind : kinds) {
    for (size_t i = 0; i < std::size(steps); ++i) {
      const Step& step = steps[i];
      ScriptedTerminal t(&clock);
      Console c(t, clock, exits);
      // No field starts at -1, so a callback that did not run fails the check below.
      int shown_at = -1;
      // Queued ahead of the keys, this sees the field as it is first shown.
      t.then([&] { shown_at = t.shown().cursor.col - kind.layout.col; });
      for (int k : step.keys) t.keys({k});
      t.keys({Enter});
      Entry e(c, kind.layout, kind.preset);
      e.accept();
      // The index comes from the element's address, so the loop must go over kinds by reference; a
      // copy would lie outside the array.
      const size_t k = static_cast<size_t>(&kind - kinds);
      EXPECT_EQ(e.value(), step.want[k]) << kind.name << ", " << step.what;
      EXPECT_EQ(shown_at, kind.starts_at) << kind.name;
      // A full time or date takes no more characters behind its end.
      const bool full = kind.layout.kind == EntryKind::time || kind.layout.kind == EntryKind::date;
      // End puts the cursor behind a full time or date, where the 5 is refused with one beep and
      // the value stays as it was.
      EXPECT_EQ(t.bells(), full && step.keys.front() == End ? 1 : 0)
          << kind.name << ", " << step.what;
    }
  }
}

TEST_F(EntryTest, OneCharacterAnswerEndsAsSoonAsTyped) {
  const EntrySpec layout{
      .row = 14, .col = 59, .width = 1, .upper = true, .complete_when_full = true};
  Entry e(con, layout, "N");
  term.type("y").keys({Enter});
  EntryResult r = e.accept();
  EXPECT_TRUE(r.completed);
  // The result holds the key as it was pressed; only the value is turned to upper case.
  EXPECT_EQ(r.key, 'y');
  EXPECT_EQ(e.value(), "Y");
  EXPECT_EQ(chars(14, 59, 1), "Y");
  EXPECT_FALSE(term.script_done());  // the Enter is still waiting
}

TEST_F(EntryTest, DrawShowsTheValueInTheFieldColour) {
  screen().clear(attr::base);
  Entry e(con, {.row = 3, .col = 4, .width = 5, .kind = EntryKind::time, .attr = 0x4F}, " 9:05");
  e.draw();
  EXPECT_EQ(chars(3, 4, 5), " 9:05");
  EXPECT_TRUE(attrs_are(3, 4, 5, 0x4F));
  EXPECT_EQ(e.value(), " 9:05");
  e.set("");
  e.draw();
  // An empty time is drawn with its colon, though its value is an empty string.
  EXPECT_EQ(chars(3, 4, 5), "  :  ");
}

}  // namespace
}  // namespace kr::form
