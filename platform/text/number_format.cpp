/*
 * Turns numbers into field text and back. The plain formatters pad on the left and let a wide
 * number grow, while the _or_stars forms call them and replace a result that is still too long.
 * Reading first trims blanks through trimmed, then takes as much of the text as forms a number.
 */
#include "platform/text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/text/fixed_string.h"

namespace kr {

std::string format_int(int64_t n, int width) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

std::string format_fixed(double v, int width, int decimals) {
  if (!std::isfinite(v)) v = 0;
  // Each try rounds v afresh, not the text of the try before. For 123.456 with width 5 and 3
  // decimals: "123.456" and "123.46" are too long, "123.5" fits.
  for (int d = decimals; d >= 0; --d) {
    std::string s = fixed_digits(v, d);
    if (static_cast<int>(s.size()) <= width || d == 0) {
      if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
      return s;
    }
  }
  return {};
}

std::string fixed_digits(double v, int decimals) {
  // The C library's conversions follow LC_NUMERIC (a "," in much of Europe); a number
  // written to a file or shown in a field must not change with the user's locale.
  std::string s(32, '\0');
  while (true) {
    const auto [end, error] =
        std::to_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed, decimals);
    if (error == std::errc()) {
      s.resize(static_cast<size_t>(end - s.data()));
      return s;
    }
    s.resize(s.size() * 2);  // a large number in fixed-point has many digits
  }
}

static std::string or_stars(std::string s, int width) {
  return static_cast<int>(s.size()) > width ? std::string(static_cast<size_t>(width), '*') : s;
}

std::string format_fixed_or_stars(double v, int width, int decimals) {
  // Tested before the call because format_fixed turns such a value into 0, which would look like a
  // real figure.
  if (!std::isfinite(v)) return std::string(static_cast<size_t>(width), '*');
  return or_stars(format_fixed(v, width, decimals), width);
}

std::string format_int_or_stars(int64_t n, int width) {
  return or_stars(format_int(n, width), width);
}

std::string digits(int64_t n) {
  return std::to_string(n);
}

static std::string_view trimmed(std::string_view s) {
  return clip(left_justify(s));
}

bool is_number(std::string_view s) {
  s = trimmed(s);
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int64_t text_to_int(std::string_view s) {
  s = trimmed(s);
  bool neg = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    // Stops before v * 10 + 9 could overflow; the digits left over are ignored.
    if (v > (INT64_MAX - 9) / 10) break;
    v = v * 10 + (c - '0');
  }
  return neg ? -v : v;
}

double text_to_real(std::string_view s) {
  s = trimmed(s);
  // from_chars accepts a leading '-' but not a '+'.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Text after the number is ignored ("12.5x" gives 12.5); a value out of range gives 0.
  return error == std::errc() ? v : 0;
}

}  // namespace kr
