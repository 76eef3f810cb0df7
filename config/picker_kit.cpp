/*
 * Runs a picker's two kinds of input, a choice from a list and a series of editable fields, and
 * builds the field specs. pick turns the menu's result into an item number or 0; edit_fields moves
 * by the key that ended each entry and hands the texts to the caller's leave function.
 */
#include "config/picker_kit.h"

#include "core/status.h"

namespace kr::app::setup {

int pick(Tester& t, const PickList& list) {
  form::Menu menu = form::Menu::column(t.p.con, list.row, list.col, list.items);
  STATUS(t, list.prompt);
  form::hide_cursor(t.p.con);
  const bool sides = list.exits != ListExits::esc_only;
  form::Accept keys;
  if (sides) keys.alerted = {key::Left, key::Right};
  const form::MenuResult r = menu.accept(keys);
  if (r.chosen) return r.item;
  const bool side_key = r.key == key::Left || r.key == key::Right;
  // Esc sets pull_down even in a left_right_quiet list; only a side key there skips it.
  if (!(side_key && list.exits == ListExits::left_right_quiet)) STATUS(t, "pull_down");
  return 0;
}

bool edit_fields(Tester& t, std::vector<form::Entry>& fields, const LeaveField& leave) {
  for (form::Entry& f : fields) f.draw();
  // fields must not be empty: field n is taken from fields[n - 1] before n is compared with last.
  const int last = static_cast<int>(fields.size());
  int n = 1;
  while (true) {
    form::Entry& f = fields[static_cast<size_t>(n - 1)];
    const form::EntryResult r = f.accept();
    if (r.key == key::Esc) return false;
    const bool on = r.completed || r.key == key::Down;
    const bool back = r.key == key::Up || r.key == key::BackTab;
    if (!on && !back) continue;
    if (back && n == 1) continue;  // nowhere to go: nothing to check
    // Going back is checked too: Up from field 2 calls leave(2, text) and moves to field 1 only if
    // it returns true.
    if (!leave(n, f.value())) {
      t.p.con.beep();
      continue;
    }
    if (back) {
      --n;
    } else if (n == last) {
      return true;
    } else {
      ++n;
    }
  }
}

form::EntrySpec number_entry(int row, int col, int width) {
  form::EntrySpec s;
  s.row = row;
  s.col = col;
  s.width = width;
  s.kind = form::EntryKind::number;
  s.attr = attr::pulldown;
  return s;
}

form::EntrySpec text_entry(int row, int col, int width) {
  form::EntrySpec s;
  s.row = row;
  s.col = col;
  s.width = width;
  s.kind = form::EntryKind::text;
  s.attr = attr::pulldown;
  return s;
}

form::EntrySpec time_entry(int row, int col) {
  form::EntrySpec s = text_entry(row, col, 5);
  s.kind = form::EntryKind::time;
  return s;
}

form::EntrySpec date_entry(int row, int col) {
  form::EntrySpec s = text_entry(row, col, 8);
  s.kind = form::EntryKind::date;
  return s;
}

}  // namespace kr::app::setup
