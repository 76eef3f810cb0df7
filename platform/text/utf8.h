// UTF-8, the form text takes outside the screen's cells: on a terminal, in test reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kr {

// Appends u in UTF-8; a value that is no character (a surrogate, past U+10FFFF) appends
// U+FFFD instead.
void append_utf8(std::string& out, char32_t u);

// The characters of text. Each ill-formed stretch (a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate) becomes one U+FFFD, and reading goes on after it.
std::u32string decode_utf8(std::string_view text);

// The UTF-8 form of cp437 text: a host name, or text for the host's tools.
std::string utf8_from_cp437(std::string_view cp437_text);

// UTF-8 text (a command line's words) in code page 437, as the screen's entries hold what is
// typed; nothing when it is not UTF-8 or holds a character the code page lacks (or a control
// character, which no entry takes).
std::optional<std::string> cp437_from_utf8(std::string_view utf8);

}  // namespace kr
