#include "platform/text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kr {
namespace {

// A command line's words as the screen's entries would hold them.
TEST(Utf8, TextInCodePage437IsTakenOnlyWhenEveryCharacterHasACode) {
  const struct {
    std::string utf8;
    std::optional<std::string> cp437;
  } cases[] = {
      {"NIGHT01", "NIGHT01"},           {"r\xc3\xa9sum\xc3\xa9", "r\x82sum\x82"},
      {"F:\\\xc3\xbc\\", "F:\\\x81\\"}, {"", ""},
      {"\xe2\x82\xac", std::nullopt},  // the euro sign: no code
      {"\xe9t\xe9", std::nullopt},     // Latin-1, not UTF-8
      {"a\x1b[2J", std::nullopt},      // a control character
      {"a\nb", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_from_utf8(c.utf8), c.cp437) << c.utf8;
}

TEST(Utf8, CharactersOfEachLengthGoThereAndBack) {
  const std::vector<std::pair<char32_t, std::string>> cases = {
      {U'A', "A"},
      {U'é', "\xC3\xA9"},
      {U'╔', "\xE2\x95\x94"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& [u, bytes] : cases) {
    std::string out;
    append_utf8(out, u);
    EXPECT_EQ(out, bytes) << int(u);
    EXPECT_EQ(decode_utf8(bytes), std::u32string(1, u)) << int(u);
  }
  std::string out;
  append_utf8(out, 0xD800);  // no character: the replacement instead
  EXPECT_EQ(out, "\xEF\xBF\xBD");
}

TEST(Utf8, EachIllFormedStretchBecomesOneReplacement) {
  const std::vector<std::pair<std::string, std::u32string>> cases = {
      {"a\x80"
       "b",
       U"a\uFFFDb"},  // a stray continuation byte
      {"a\xE2\x95"
       "b",
       U"a\uFFFDb"},                            // a sequence cut short
      {"\xE2\x95", U"\uFFFD"},                  // cut short by the end
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // an overlong slash: neither byte can start one
      {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},  // overlong: its second byte is out of range
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xFF\xE2\x95\x94", U"\uFFFD╔"},                   // reading goes on after
  };
  for (const auto& [bytes, chars] : cases) EXPECT_EQ(decode_utf8(bytes), chars) << bytes.size();
}

}  // namespace
}  // namespace kr
