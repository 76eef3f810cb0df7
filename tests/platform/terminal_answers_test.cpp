// What a terminal sends while it is asked about itself: its answers apart, keys kept.
#include "platform/terminal/terminal_answers.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

TEST(TerminalAnswers, AnswersAreTakenOutAndKeysTypedMeanwhileKept) {
  struct Case {
    const char* bytes;
    const char* da;
    const char* cell;
    const char* keys;
    const char* position;  // the cursor position report, which completes the answers
  } cases[] = {
      {"\x1b[6;20;10t\x1b[?62;4;22c\x1b[25;80R", "\x1b[?62;4;22c", "\x1b[6;20;10t", "",
       "\x1b[25;80R"},
      {"\x1b[6;20;10t\x1b[?62;4;22c", "\x1b[?62;4;22c", "\x1b[6;20;10t", "", ""},  // more to come
      {"ab\x1b[?1;2c\x1b[1;1R", "\x1b[?1;2c", "", "ab", "\x1b[1;1R"},
      {"\x1b[5~x\x1b[?62;22cy", "\x1b[?62;22c", "", "\x1b[5~xy", ""},  // PgUp stays a key
      {"\x1b[12;40R", "", "", "", "\x1b[12;40R"},  // a silent terminal's only answer
      {"x\x1b[12;4", "", "", "x", ""},             // cut short: neither an answer nor keys
      {"\x1b[?62;4", "", "", "", ""},
      {"q", "", "", "q", ""},
  };
  for (const Case& c : cases) {
    const TerminalAnswers a = split_answers(c.bytes);
    EXPECT_EQ(a.device_attributes, c.da) << c.bytes;
    EXPECT_EQ(a.cell_size, c.cell) << c.bytes;
    EXPECT_EQ(a.keys, c.keys) << c.bytes;
    EXPECT_EQ(a.cursor_position, c.position) << c.bytes;
    EXPECT_EQ(answers_complete(c.bytes), *c.position != '\0') << c.bytes;
  }
}

}  // namespace
}  // namespace kr
