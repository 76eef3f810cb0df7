// Numbers as the screens and files show them: right-aligned in a field, no separators,
// always a "." for the decimal point whatever the user's locale says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

// n right-aligned in width characters; a wider number is shown in full.
std::string format_int(int64_t n, int width);

// v with `decimals` decimals right-aligned in width. A value too wide for the field drops
// decimals first (and then the point), and is shown in full when even that does not fit:
// a cut number would be a wrong number.
std::string format_fixed(double v, int width, int decimals);

// v in plain fixed-point with `decimals` decimals, no blanks ("inf" and "nan" as such).
std::string fixed_digits(double v, int decimals);
// As format_fixed, but the field never grows: a value that does not fit even without
// decimals, or is not a number at all, fills the field with asterisks, so that a table's
// columns stay where they are and no wrong number is shown.
std::string format_fixed_or_stars(double v, int width, int decimals);
// n right-aligned in width; a wider number fills the field with asterisks.
std::string format_int_or_stars(int64_t n, int width);

// The numeric value of a text as a number field receives it: leading blanks skipped, an
// optional sign and digits; blank or non-numeric text gives 0. A real number's decimal
// point is ".".
int64_t text_to_int(std::string_view s);
double text_to_real(std::string_view s);

// Whether a text (blanks around it allowed) is a valid whole number, optionally signed.
bool is_number(std::string_view s);

// Plain decimal digits of n, no blanks.
std::string digits(int64_t n);

}  // namespace kr
