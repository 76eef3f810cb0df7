#include "platform/text/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text/fixed_string.h"

namespace kr {

std::string format_int(int64_t n, int width) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

std::string format_fixed(double v, int width, int decimals) {
  if (!std::isfinite(v)) v = 0;
  for (int d = decimals; d >= 0; --d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string s = buf;
    if (static_cast<int>(s.size()) <= width || d == 0) {
      if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
      return s;
    }
  }
  return {};
}

static std::string or_stars(std::string s, int width) {
  return static_cast<int>(s.size()) > width ? std::string(static_cast<size_t>(width), '*') : s;
}

std::string format_fixed_or_stars(double v, int width, int decimals) {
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
    if (v > (INT64_MAX - 9) / 10) break;
    v = v * 10 + (c - '0');
  }
  return neg ? -v : v;
}

double text_to_real(std::string_view s) {
  std::string t(trimmed(s));
  if (t.empty()) return 0;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  return end == t.c_str() ? 0 : v;
}

}  // namespace kr
