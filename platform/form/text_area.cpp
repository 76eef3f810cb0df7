#include "platform/form/form.h"

#include <algorithm>

#include "platform/text/fixed_string.h"

namespace kr::form {

// Members initialise in declaration order, so lines_ and width_ are already raised to at least 1
// when text_ is sized from them.
TextArea::TextArea(Console& con, int row, int col, int lines, int width, Attr a,
                   std::string_view text)
    : con_(con),
      row_(row),
      col_(col),
      lines_(std::max(lines, 1)),
      width_(std::max(width, 1)),
      attr_(a),
      text_(pad(text, static_cast<size_t>(lines_ * width_))) {}

void TextArea::draw() {
  for (int i = 0; i < lines_; ++i)
    con_.screen().put(row_ + i, col_,
                      std::string_view(text_).substr(static_cast<size_t>(i * width_),
                                                     static_cast<size_t>(width_)),
                      attr_);
}

EntryResult TextArea::accept(const Accept& a) {
  const int size = lines_ * width_;
  cursor_ = 0;
  auto finish = [&](bool completed, int typed) {
    con_.screen().cursor.visible = false;
    return EntryResult{completed, typed};
  };
  while (true) {
    const int line = cursor_ / width_, column = cursor_ % width_;
    const size_t line_start = static_cast<size_t>(line * width_);
    const size_t at = static_cast<size_t>(cursor_);
    const size_t line_end = line_start + static_cast<size_t>(width_);  // one past the line
    draw();
    con_.screen().cursor = Screen::Cursor{row_ + line, col_ + column, true};

    const int typed = con_.get_key();
    const int k = a.acting_key(typed);
    if (k == key::Esc || k == key::F10 || a.is_alerted(k)) return finish(false, typed);

    if (key::printable(k)) {
      // Insert shifts the rest of the line only; what falls off its end is dropped.
      if (insert_) {
        text_.erase(line_end - 1, 1);
        text_.insert(at, 1, static_cast<char>(k));
      } else {
        text_[at] = static_cast<char>(k);
      }
      cursor_ = std::min(cursor_ + 1, size - 1);
      continue;
    }
    switch (k) {
      case key::Left:
        cursor_ = std::max(cursor_ - 1, 0);
        break;
      case key::Right:
        if (cursor_ == size - 1) return finish(true, typed);
        ++cursor_;
        break;
      case key::Up:
        if (line > 0) cursor_ -= width_;
        break;
      case key::Down:
        if (line == lines_ - 1) return finish(true, typed);
        cursor_ += width_;
        break;
      case key::Enter:
        if (line == lines_ - 1) return finish(true, typed);
        cursor_ = (line + 1) * width_;
        break;
      case key::Home:
        cursor_ = line * width_;
        break;
      case key::End: {
        std::string_view rest = clip(std::string_view(text_).substr(line_start, width_));
        cursor_ = line * width_ + std::min(static_cast<int>(rest.size()), width_ - 1);
        break;
      }
      case key::Backspace:
        if (cursor_ == 0) break;
        --cursor_;
        if (column == 0) {
          text_[static_cast<size_t>(cursor_)] = ' ';  // the last character of the line above
        } else {
          text_.erase(at - 1, 1);
          text_.insert(line_end - 1, 1, ' ');
        }
        break;
      case key::Del:
        text_.erase(at, 1);
        text_.insert(line_end - 1, 1, ' ');
        break;
      case key::Ins:
        insert_ = !insert_;
        break;
      default:
        break;
    }
  }
}

}  // namespace kr::form
