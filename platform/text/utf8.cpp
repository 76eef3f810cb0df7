/*
 * Converts text between UTF-8, Unicode characters and code page 437. Decoding reports no error but
 * puts U+FFFD where the bytes are ill-formed, while cp437_from_utf8 gives up the whole text at the
 * first character without a code. Both directions of the code page conversion go through single
 * Unicode characters and the cp437 tables.
 */
#include "platform/text/utf8.h"

#include "platform/text/cp437.h"

namespace kr {

namespace {
constexpr char32_t replacement = U'\uFFFD';

bool is_character(char32_t u) {
  return u <= 0x10FFFF && !(u >= 0xD800 && u <= 0xDFFF);
}

bool continuation(unsigned char b) {
  return b >= 0x80 && b <= 0xBF;
}

// The bytes a sequence takes after its lead byte, and the range its second byte must lie in
// so that the form is neither overlong nor a surrogate nor past U+10FFFF; 0 for no lead.
struct Lead {
  int more;
  unsigned char low, high;
};
Lead lead_of(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
  if (b == 0xE0) return {2, 0xA0, 0xBF};
  if (b == 0xED) return {2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
  if (b == 0xF0) return {3, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
  if (b == 0xF4) return {3, 0x80, 0x8F};
  // Continuation bytes, 0xC0 and 0xC1 (overlong forms only) and 0xF5 upwards (past U+10FFFF) end
  // here.
  return {0, 0, 0};
}
}  // namespace

void append_utf8(std::string& out, char32_t u) {
  if (!is_character(u)) u = replacement;
  // The lead byte carries the top bits and each later byte six more: U+20AC becomes E2 82 AC.
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) {
      out += static_cast<char32_t>(b);
      continue;
    }
    const Lead lead = lead_of(b);
    if (lead.more == 0) {
      out += replacement;
      continue;
    }
    // Keeps the lead's payload bits: five, four or three for one, two or three bytes to follow.
    char32_t u = b & (lead.more == 1 ? 0x1F : lead.more == 2 ? 0x0F : 0x07);
    int got = 0;
    while (got < lead.more && i < text.size()) {
      const auto c = static_cast<unsigned char>(text[i]);
      const bool fits = got == 0 ? c >= lead.low && c <= lead.high : continuation(c);
      // The byte that does not fit stays unread and is decoded afresh: E2 82 41 gives U+FFFD, then
      // A.
      if (!fits) break;
      u = (u << 6) | (c & 0x3F);
      ++got;
      ++i;
    }
    out += got == lead.more ? u : replacement;
  }
  return out;
}

std::string utf8_from_cp437(std::string_view cp437_text) {
  std::string out;
  out.reserve(cp437_text.size());
  for (char c : cp437_text) {
    const auto code = static_cast<uint8_t>(c);
    // Codes below 0x80 are copied as they are, control codes included, without asking the table
    // for the symbols they show as.
    if (code < 0x80)
      out += c;
    else
      append_utf8(out, cp437::to_unicode(code));
  }
  return out;
}

std::optional<std::string> cp437_from_utf8(std::string_view utf8) {
  std::string out;
  for (const char32_t u : decode_utf8(utf8)) {
    // Control characters are refused before the lookup. Ill-formed input arrives as U+FFFD, so its
    // refusal depends on from_unicode having no code for that character.
    const std::optional<uint8_t> code =
        u < 0x20 || u == 0x7F ? std::nullopt : cp437::from_unicode(u);
    if (!code) return std::nullopt;
    out += static_cast<char>(*code);
  }
  return out;
}

}  // namespace kr
