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
  } cases[] = {
      {"\x1b[6;20;10t\x1b[?62;4;22c", "\x1b[?62;4;22c", "\x1b[6;20;10t", ""},
      {"ab\x1b[?1;2c", "\x1b[?1;2c", "", "ab"},
      {"\x1b[5~x\x1b[?62;22cy", "\x1b[?62;22c", "", "\x1b[5~xy"},  // PgUp stays a key
      {"\x1b[?62;4", "", "", ""},  // cut short: neither an answer nor keys
      {"q", "", "", "q"},
  };
  for (const Case& c : cases) {
    const TerminalAnswers a = split_answers(c.bytes);
    EXPECT_EQ(a.device_attributes, c.da) << c.bytes;
    EXPECT_EQ(a.cell_size, c.cell) << c.bytes;
    EXPECT_EQ(a.keys, c.keys) << c.bytes;
    EXPECT_EQ(answers_complete(c.bytes), *c.da != '\0') << c.bytes;
  }
}

}  // namespace
}  // namespace kr
