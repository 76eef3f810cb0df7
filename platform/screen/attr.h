// PC text attributes: background in the high four bits, foreground in the low four.
// Colours are named by the role they play on the screens, so the table stays in one place.
#pragma once

#include <cstdint>

namespace kr {

using Attr = uint8_t;

namespace pc {  // the sixteen PC colours, in PC order
enum : uint8_t {
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  light_grey,
  dark_grey,
  light_blue,
  light_green,
  light_cyan,
  light_red,
  light_magenta,
  yellow,
  white,
};
}  // namespace pc

constexpr Attr make_attr(uint8_t fg, uint8_t bg) {
  return static_cast<Attr>((bg << 4) | (fg & 0x0F));
}
constexpr uint8_t fg_of(Attr a) {
  return a & 0x0F;
}
constexpr uint8_t bg_of(Attr a) {
  return (a >> 4) & 0x0F;
}
// The selection bar of a pull-down: the window colour with foreground and background swapped.
constexpr Attr swapped(Attr a) {
  return make_attr(bg_of(a), fg_of(a));
}

namespace attr {
constexpr Attr plain = 0x07;        // light grey on black, the start-up colour
constexpr Attr inverse = 0x70;      // black on light grey, the row-25 notices
constexpr Attr base = 0x71;         // blue on light grey, the main screen
constexpr Attr title = 0x1E;        // yellow on blue
constexpr Attr version_row = 0x31;  // blue on cyan
constexpr Attr menu_box = 0x1F;     // bright white on blue
constexpr Attr menu_bar = 0x4F;     // bright white on red
constexpr Attr panel = 0x30;        // black on cyan
constexpr Attr shadow = 0x08;       // dark grey on black
constexpr Attr file_name_block = 0x13;
constexpr Attr run_date_block = 0x1E;
constexpr Attr prompt_line = 0x4F;
constexpr Attr bottom_row = 0x17;
constexpr Attr pulldown = 0x1F;
constexpr Attr pulldown_bar = 0x71;
constexpr Attr error_box = 0x2F;     // bright white on green
constexpr Attr question_box = 0x4F;  // bright white on red
}  // namespace attr

}  // namespace kr
