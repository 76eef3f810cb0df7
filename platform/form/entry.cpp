#include "platform/form/form.h"

#include <algorithm>
#include <cctype>

#include "platform/text/fixed_string.h"

namespace kr::form {

namespace {

// Time and date fields keep their separators in place; blanks mark the digit places.
std::string_view picture_of(EntryKind k) {
  switch (k) {
    case EntryKind::time:
      return "  :  ";
    case EntryKind::date:
      return "  /  /  ";
    case EntryKind::text:
    case EntryKind::number:
      break;
  }
  return {};
}

int capacity(const EntrySpec& s) {
  std::string_view pic = picture_of(s.kind);
  if (!pic.empty()) return static_cast<int>(pic.size());
  return std::max(1, s.max_len > 0 ? s.max_len : s.width);
}

bool fits_kind(EntryKind k, char c) {
  const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
  switch (k) {
    case EntryKind::text:
      return true;
    case EntryKind::number:
      return digit || c == '-' || c == '+' || c == ' ';
    case EntryKind::time:
    case EntryKind::date:
      return digit || c == ' ';
  }
  return false;
}

enum class Typed { refused, placed, filled };

// The editing rules of one field, over the entry's text, cursor and insert mode. The
// cursor may stand behind the last place (at cap()), where a full field's last character
// is still in front of it; it is shown on that last place.
struct Edit {
  std::string_view pic;
  std::string& text;
  int& cursor;
  bool& insert;

  int cap() const { return static_cast<int>(text.size()); }
  bool slot(int i) const { return pic.empty() || pic[static_cast<size_t>(i)] == ' '; }
  bool filled(int i) const { return text[static_cast<size_t>(i)] != ' '; }
  int last_slot() const {
    int last = cap() - 1;
    while (last > 0 && !slot(last)) --last;
    return last;
  }
  // The next place to type at after i: the next slot, or behind the last one.
  int after(int i) const {
    for (int j = i + 1; j < cap(); ++j)
      if (slot(j)) return j;
    return cap();
  }
  int before(int i) const {
    for (int j = i - 1; j >= 0; --j)
      if (slot(j)) return j;
    return i;
  }
  // Behind the last character held (inner blanks count as characters).
  int end() const {
    for (int i = cap() - 1; i >= 0; --i)
      if (slot(i) && filled(i)) return after(i);
    return 0;
  }
  int shown() const { return std::min(cursor, last_slot()); }
  void clear() {
    text = pic.empty() ? std::string(static_cast<size_t>(cap()), ' ') : std::string(pic);
    cursor = 0;
  }

  Typed type(char c) {
    if (cursor >= cap()) return Typed::refused;
    const size_t at = static_cast<size_t>(cursor);
    if (!pic.empty() || !insert) {
      text[at] = c;
      cursor = after(cursor);
      return cursor == cap() ? Typed::filled : Typed::placed;
    }
    if (text.back() != ' ') return Typed::refused;
    text.insert(at, 1, c);
    text.pop_back();
    ++cursor;
    return cursor == cap() || text.back() != ' ' ? Typed::filled : Typed::placed;
  }

  void backspace() {
    if (!pic.empty()) {
      const int p = before(cursor);
      if (p != cursor) text[static_cast<size_t>(p)] = ' ';
      cursor = p;
    } else if (cursor > 0) {
      --cursor;
      del();
    }
  }

  void del() {
    if (cursor >= cap()) return;
    const size_t at = static_cast<size_t>(cursor);
    if (!pic.empty()) {
      text[at] = ' ';
      return;
    }
    text.erase(at, 1);
    text.push_back(' ');
  }

  // Moves for Left, Right, Home and End; false for any other key. Right goes behind the
  // last place only when a character stands there.
  bool move(int k) {
    switch (k) {
      case key::Left:
        cursor = before(cursor);
        return true;
      case key::Right:
        if (cursor < cap() && (after(cursor) < cap() || filled(cursor))) cursor = after(cursor);
        return true;
      case key::Home:
        cursor = 0;
        return true;
      case key::End:
        cursor = end();
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

Entry::Entry(Console& con, const EntrySpec& layout, std::string_view value)
    : con_(con), layout_(layout) {
  set(value);
}

void Entry::set(std::string_view value) {
  std::string_view pic = picture_of(layout_.kind);
  text_ = pad(value, static_cast<size_t>(capacity(layout_)));
  for (size_t i = 0; i < pic.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text_[i])) != 0;
    if (pic[i] != ' ')
      text_[i] = pic[i];
    else if (!digit)
      text_[i] = ' ';
  }
  cursor_ = 0;
  scroll_ = 0;
}

std::string Entry::value() const {
  std::string_view pic = picture_of(layout_.kind);
  if (!pic.empty() && text_ == pic) return {};
  return std::string(clip(text_));
}

void Entry::draw() {
  std::string shown = text_.substr(std::min(static_cast<size_t>(scroll_), text_.size()));
  con_.screen().put(layout_.row, layout_.col, pad(shown, static_cast<size_t>(layout_.width)),
                    layout_.attr);
}

EntryResult Entry::accept(const Accept& a) {
  Edit e{picture_of(layout_.kind), text_, cursor_, insert_};
  // Every field starts alike: the cursor behind its value, which the first character typed
  // replaces; an editing key first edits the value from there.
  bool fresh = true;
  cursor_ = e.end();
  scroll_ = 0;
  auto finish = [&](bool completed, int typed) {
    cursor_ = 0;
    scroll_ = 0;
    draw();
    con_.screen().cursor.visible = false;
    return EntryResult{completed, typed};
  };
  while (true) {
    // Keep the cursor inside the part shown.
    const int at = e.shown();
    if (at < scroll_) scroll_ = at;
    if (at >= scroll_ + layout_.width) scroll_ = at - layout_.width + 1;
    draw();
    con_.screen().cursor = Screen::Cursor{layout_.row, layout_.col + at - scroll_, true};

    const int typed = con_.get_key();
    const int k = a.acting_key(typed);
    if (a.is_alerted(k)) return finish(false, typed);
    if (k == key::Enter || k == key::Tab) return finish(true, typed);
    if (k == key::Esc || k == key::Up || k == key::Down || k == key::BackTab)
      return finish(false, typed);

    if (key::printable(k)) {
      char c = static_cast<char>(k);
      if (layout_.upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (!fits_kind(layout_.kind, c)) {
        con_.beep();
        continue;
      }
      if (fresh) e.clear();
      fresh = false;
      Typed t = e.type(c);
      if (t == Typed::refused) con_.beep();
      if (t == Typed::filled && layout_.complete_when_full) return finish(true, typed);
      continue;
    }

    if (e.move(k)) {
      fresh = false;
    } else if (k == key::Backspace) {
      e.backspace();
      fresh = false;
    } else if (k == key::Del) {
      e.del();
      fresh = false;
    } else if (k == key::Ins) {
      if (e.pic.empty()) e.insert = !e.insert;
      fresh = false;
    }
  }
}

}  // namespace kr::form
