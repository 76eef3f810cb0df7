#include "platform/form/form.h"

#include <algorithm>

namespace kr::form {

Menu::Menu(Console& con, std::vector<MenuItem> items, Attr normal, Attr bar, Layout layout)
    : con_(con), items_(std::move(items)), normal_(normal), bar_(bar), layout_(layout) {}

Menu Menu::column(Console& con, int row, int col, std::vector<std::string> texts, Attr normal,
                  Attr bar) {
  std::vector<MenuItem> items;
  for (auto& t : texts) {
    items.push_back({row, col, std::move(t)});
    ++row;
  }
  return Menu(con, std::move(items), normal, bar, Layout::column);
}

Menu Menu::row(Console& con, int row, std::vector<std::pair<int, std::string>> items, Attr normal,
               Attr bar) {
  std::vector<MenuItem> list;
  for (auto& [col, text] : items) list.push_back({row, col, std::move(text)});
  return Menu(con, std::move(list), normal, bar, Layout::row);
}

void Menu::select(int item) {
  // An empty menu keeps selection 1, since clamp needs an upper bound no lower than the first.
  selected_ = std::clamp(item, 1, std::max(size(), 1));
}

void Menu::set_text(int item, std::string_view text) {
  if (item >= 1 && item <= size()) items_[static_cast<size_t>(item - 1)].text = text;
}

void Menu::draw() {
  for (int i = 1; i <= size(); ++i) {
    const MenuItem& it = items_[static_cast<size_t>(i - 1)];
    con_.screen().put(it.row, it.col, it.text, i == selected_ ? bar_ : normal_);
  }
}

MenuResult Menu::accept(const Accept& a) {
  const int back = layout_ == Layout::column ? key::Up : key::Left;
  const int on = layout_ == Layout::column ? key::Down : key::Right;
  select(selected_);
  con_.screen().cursor.visible = false;
  while (true) {
    draw();
    const int typed = con_.get_key();
    const int k = a.acting_key(typed);
    if (k == key::Enter && size() > 0) return {true, selected_, typed};
    if (k == key::Esc || a.is_alerted(k)) return {false, selected_, typed};
    if (k == back) {
      if (selected_ > 1)
        --selected_;
      else if (edge_keys_)
        return {false, selected_, typed};
    } else if (k == on) {
      if (selected_ < size())
        ++selected_;
      else if (edge_keys_)
        return {false, selected_, typed};
    } else if (k == key::Home) {
      selected_ = 1;
    } else if (k == key::End) {
      selected_ = std::max(size(), 1);
    }
  }
}

}  // namespace kr::form
