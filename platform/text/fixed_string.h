// A blank-padded text of exactly N characters, the record files' STRING(n).
// Assignment pads with blanks or cuts to N; comparison treats trailing blanks as absent,
// so "NUL" equals "NUL" held in a 30-character field.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kr {

// Text without its trailing blanks.
inline std::string_view clip(std::string_view s) {
  size_t n = s.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string_view{} : s.substr(0, n + 1);
}

// Text without its leading blanks.
inline std::string_view left_justify(std::string_view s) {
  size_t n = s.find_first_not_of(' ');
  return n == std::string_view::npos ? std::string_view{} : s.substr(n);
}

// s blank-padded or cut to exactly n characters.
inline std::string pad(std::string_view s, size_t n) {
  std::string r(s.substr(0, std::min(s.size(), n)));
  r.resize(n, ' ');
  return r;
}

// s with its ASCII letters in lower case (names compared as DOS compares them).
inline std::string lower_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

template <size_t N>
class Str {
 public:
  static_assert(N > 0 && N <= 255);
  Str() { chars_.fill(' '); }
  Str(std::string_view s) { assign(s); }  // NOLINT: implicit by design, like the field it models
  Str(const char* s) : Str(std::string_view(s)) {}
  Str(const std::string& s) : Str(std::string_view(s)) {}

  Str& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  Str& operator=(const char* s) { return *this = std::string_view(s); }
  Str& operator=(const std::string& s) { return *this = std::string_view(s); }

  static constexpr size_t size() { return N; }
  // All N characters, trailing blanks included.
  std::string_view view() const { return {chars_.data(), N}; }
  std::string str() const { return std::string(view()); }
  // The text without trailing blanks.
  std::string_view clipped() const { return clip(view()); }
  bool blank() const { return clipped().empty(); }
  char operator[](size_t i) const { return chars_[i]; }

  friend bool operator==(const Str& a, std::string_view b) { return a.clipped() == clip(b); }
  template <size_t M>
  friend bool operator==(const Str& a, const Str<M>& b) {
    return a.clipped() == b.clipped();
  }

 private:
  void assign(std::string_view s) {
    size_t n = std::min(s.size(), N);
    std::copy_n(s.data(), n, chars_.data());
    std::fill(chars_.begin() + static_cast<std::ptrdiff_t>(n), chars_.end(), ' ');
  }
  std::array<char, N> chars_;
};

}  // namespace kr
