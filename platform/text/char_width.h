// How many terminal columns a character takes, from a table of our own so that the answer
// does not depend on the locale (wcwidth's does).
#pragma once

namespace kr {

// 1 for most characters; 2 for East Asian wide and fullwidth ones and emoji; 0 for
// combining marks and other zero-width characters; -1 for what is not printable at all
// (control codes, surrogates, values past U+10FFFF). The table covers the common ranges,
// not every rarely used script's marks.
int char_width(char32_t u);

}  // namespace kr
