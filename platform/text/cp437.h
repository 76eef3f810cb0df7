// Code page 437, the character set the procedures draw in (the screen's cells hold its
// characters as Unicode), and how characters are shown on a terminal without UTF-8: through
// the line-drawing set or ASCII.
#pragma once

#include <cstdint>
#include <optional>

namespace kr::cp437 {

// The character a code shows as; 0x00 shows blank.
char32_t to_unicode(uint8_t code);

// The code that shows as u, if any. ASCII maps to itself; a few look-alikes (Greek beta for
// the sharp s) are accepted too.
std::optional<uint8_t> from_unicode(char32_t u);

// The letter of the VT100 line-drawing set that stands for the code ('q' for a horizontal
// line; double lines become single), or 0 when the set has nothing close.
char line_drawing_letter(uint8_t code);

// A printable ASCII character close to the code's look (box corners '+', accented letters
// their base letter), for terminals with neither Unicode nor line drawing.
char ascii_fallback(uint8_t code);

// What a terminal without UTF-8 shows for a cell's character: the line-drawing letter when
// line is not 0, else ascii. A character code page 437 lacks shows as '?'.
struct Fallback {
  char line, ascii;
};
Fallback fallback_of(char32_t u);

}  // namespace kr::cp437
