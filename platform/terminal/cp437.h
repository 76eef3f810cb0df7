// Code page 437, the character set of the cell screen, and how its characters are shown on a
// terminal: as Unicode in a UTF-8 locale, otherwise through the line-drawing set or ASCII.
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

}  // namespace kr::cp437
