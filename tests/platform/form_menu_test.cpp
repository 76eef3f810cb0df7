/*
 * Drives column and row menus with scripted keys and checks which item the bar ends on, how entry
 * ended and what is drawn. Keys are queued before accept, which moves the bar until a key ends the
 * entry and returns whether an item was chosen, its number from 1 and the key. The menu keeps its
 * selection from one accept to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/form_test_rig.h"

namespace kr::form {
namespace {

class MenuTest : public FormTest {
 protected:
  // The items go on rows 8, 9 and 10. Their texts are padded to seven cells so that the bar has
  // the same width on each.
  Menu three() { return Menu::column(con, 8, 31, {" One   ", " Two   ", " Three "}); }
};

struct MenuCase {
  const char* name;
  std::vector<int> keys;
  Accept accept;
  // When set, Up on the first item or Down on the last ends the entry with nothing chosen, instead
  // of being ignored.
  bool edge_keys;
  MenuResult want;
};

TEST_F(MenuTest, KeysMoveTheBarAndEndEntry) {
  using namespace key;
  // From item 1, three Downs with edge keys move to 2 and 3, and the third ends the entry there.
  // Without edge keys, four Downs just stay at 3 until Enter.
  const MenuCase cases[] = {
      {"enter on first", {Enter}, {}, false, {true, 1, Enter}},
      {"down", {Down, Enter}, {}, false, {true, 2, Enter}},
      {"no wrap at the end", {Down, Down, Down, Down, Enter}, {}, false, {true, 3, Enter}},
      {"no wrap at the top", {Up, Enter}, {}, false, {true, 1, Enter}},
      {"end", {End, Enter}, {}, false, {true, 3, Enter}},
      {"home", {End, Home, Enter}, {}, false, {true, 1, Enter}},
      {"esc", {Down, Esc}, {}, false, {false, 2, Esc}},
      {"alerted", {Down, Left}, {.alerted = {Left, Right}}, false, {false, 2, Left}},
      {"not alerted is ignored", {Left, F5, 'x', Down, Enter}, {}, false, {true, 2, Enter}},
      {"alias to enter", {Down, Right}, {.aliases = {{Right, Enter}}}, false, {true, 2, Right}},
      {"alias to esc", {Down, Left}, {.aliases = {{Left, Esc}}}, false, {false, 2, Left}},
      {"edge up", {Up}, {}, true, {false, 1, Up}},
      {"edge down", {Down, Down, Down}, {}, true, {false, 3, Down}},
      {"edge keys inside", {Down, Up, Enter}, {}, true, {true, 1, Enter}},
  };
  for (const MenuCase& mc : cases) {
    ScriptedTerminal t(&clock);
    Console c(t, clock, exits);
    for (int k : mc.keys) t.keys({k});
    Menu m = Menu::column(c, 8, 31, {" One   ", " Two   ", " Three "});
    m.set_edge_keys(mc.edge_keys);
    MenuResult r = m.accept(mc.accept);
    EXPECT_EQ(r.chosen, mc.want.chosen) << mc.name;
    EXPECT_EQ(r.item, mc.want.item) << mc.name;
    EXPECT_EQ(r.key, mc.want.key) << mc.name;
    // An empty script shows that ignored keys were read too and that the menu did not end before
    // its last key.
    EXPECT_TRUE(t.script_done()) << mc.name;
    EXPECT_EQ(t.bells(), 0) << mc.name;
  }
}

TEST_F(MenuTest, BarCoversTheSelectedItemText) {
  screen().clear(attr::base);
  Menu m = three();
  term.keys({key::Down, key::Enter});
  m.accept();
  EXPECT_EQ(chars(8, 31, 7), " One   ");
  EXPECT_EQ(chars(9, 31, 7), " Two   ");
  EXPECT_EQ(chars(10, 31, 7), " Three ");
  EXPECT_TRUE(attrs_are(8, 31, 7, attr::pulldown));
  EXPECT_TRUE(attrs_are(9, 31, 7, attr::pulldown_bar));
  EXPECT_TRUE(attrs_are(10, 31, 7, attr::pulldown));
  // The text fills columns 31 to 37, so 38 and 30 are the cells just outside the bar.
  EXPECT_EQ(screen().at(9, 38).attr, attr::base);  // the bar stops at the text's end
  EXPECT_EQ(screen().at(9, 30).attr, attr::base);
  // While the bar moved, the user saw no cursor.
  EXPECT_FALSE(seen_cursor().visible);
}

TEST_F(MenuTest, SelectionStaysBetweenAccepts) {
  Menu m = three();
  // Keys for both accepts are queued at once. Esc ends the first on item 3, and Up and Enter wait
  // for the second, which goes on from there to 2.
  term.keys({key::Down, key::Down, key::Esc}).keys({key::Up, key::Enter});
  EXPECT_EQ(m.accept().item, 3);
  EXPECT_EQ(m.selected(), 3);
  MenuResult r = m.accept();
  EXPECT_TRUE(r.chosen);
  EXPECT_EQ(r.item, 2);
  // The last accept ended on item 2, so reading 3 here means that a number past the end is brought
  // back to the last item.
  m.select(9);
  EXPECT_EQ(m.selected(), 3);
  m.select(1);
  m.draw();
  EXPECT_TRUE(attrs_are(8, 31, 7, attr::pulldown_bar));
  EXPECT_TRUE(attrs_are(10, 31, 7, attr::pulldown));
}

TEST_F(MenuTest, RowMenuMovesWithLeftAndRight) {
  Menu m = Menu::row(con, 3, {{16, "Name"}, {24, "Ext"}, {31, "Size"}}, 0x1F, 0x71);
  // Right reaches Ext and Size, a further Right stays at the end, and Left comes back to Ext, item
  // 2.
  term.keys({key::Right, key::Down, key::Right, key::Up, key::Right, key::Left, key::Enter});
  MenuResult r = m.accept();
  EXPECT_TRUE(r.chosen);
  EXPECT_EQ(r.item, 2);
  EXPECT_EQ(chars(3, 24, 3), "Ext");
  EXPECT_TRUE(attrs_are(3, 24, 3, 0x71));
  EXPECT_TRUE(attrs_are(3, 16, 4, 0x1F));
  EXPECT_TRUE(attrs_are(3, 31, 4, 0x1F));
}

TEST_F(MenuTest, ItemTextsCanChange) {
  Menu m = three();
  m.set_text(2, " Deux  ");
  m.draw();
  EXPECT_EQ(chars(9, 31, 7), " Deux  ");
  EXPECT_TRUE(attrs_are(9, 31, 7, attr::pulldown));
}

}  // namespace
}  // namespace kr::form
