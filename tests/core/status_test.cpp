// The prompt line set by key word, and the Alt-D information line that every prompt
// refreshes.
#include "core/status.h"

#include <string>

#include "krprog/main_screen.h"
#include "platform/clock/calendar.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

class Prompt : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(con.screen());
  }
  // The prompt line's 76 columns as the user reads them.
  std::string line() const { return text(24, 2, 76); }
  // text centred in the 76 columns: (76 - length + 1) div 2 blanks in front.
  static std::string at_centre(const std::string& text) {
    std::string shown(clip(text));
    std::string r(static_cast<size_t>((76 - static_cast<int>(shown.size()) + 1) / 2), ' ');
    r += shown;
    r.resize(76, ' ');
    return r;
  }
};

TEST_F(Prompt, AWordShowsItsTextCentredInSeventySixColumns) {
  // Texts of telling lengths: odd, even, the longest, and none.
  const struct {
    StatusWord word;
    const char* text;
  } table[] = {
      {"main", "Main Menu"},
      {"createfile", "Please wait ... creating file."},
      {"direction", "Uni-Directional = move data in one direction, Bi-Directional = both"},
      {"clear", ""},
  };
  for (const auto& c : table) {
    STATUS(t(), "do_it");  // something else first, so each word shows its own text
    con.screen().cursor.visible = true;
    STATUS(t(), c.word);
    EXPECT_EQ(line(), at_centre(c.text)) << c.word.word();
    EXPECT_FALSE(screen().cursor.visible) << c.word.word();
  }
  EXPECT_EQ(attr_at(24, 2), attr::prompt_line);
  EXPECT_EQ(attr_at(24, 77), attr::prompt_line);
}

TEST_F(Prompt, AWordThatKeepsThePreviousTextShowsTheLastTextAgain) {
  int words = 0;
  for (const PromptEntry& e : tester_prompts) {
    if (e.kind != PromptKind::keeps_previous) continue;
    ++words;
    const StatusWord keeps = StatusWord::find(e.word).value();
    for (StatusWord last :
         {StatusWord("pull_down"), StatusWord("clear"), StatusWord("createfile")}) {
      STATUS(t(), last);
      const std::string shown = line();
      con.screen().cursor.visible = true;
      STATUS(t(), keeps);
      EXPECT_EQ(line(), shown) << e.word << " after " << last.word();
      EXPECT_FALSE(screen().cursor.visible) << e.word;
    }
  }
  EXPECT_GT(words, 0);  // the runs' "snorting" is one
}

TEST_F(Prompt, AWordOutsideTheTableIsNoStatusWord) {
  // Written in the source such a word does not compile; from data it is not found.
  for (const char* word : {"nonsense", "config_menu", "pull_dwn", ""})
    EXPECT_FALSE(StatusWord::find(word).has_value()) << word;
  // Words compare as blank-padded text.
  EXPECT_EQ(StatusWord::find("pull_down  "), StatusWord("pull_down"));
  EXPECT_EQ(StatusWord::find("snorting"), StatusWord("snorting"));
}

TEST_F(Prompt, WaitloopTellsTheScheduledStartAndTheTimeNow) {
  t().g.start_date = day_number(2026, 12, 21);
  t().g.start_time = clock_value_of(14, 30);
  STATUS(t(), "waitloop");
  // Today is 12/20/26 at 10:00 on the fixture's clock.
  EXPECT_EQ(line(),
            at_centre("Scheduled to start 12/21/26 at  2:30PM --- Currently 12/20/26 10:00AM"));
}

class InfoLine : public Prompt {
 protected:
  std::string expected(uint64_t memory) const {
    // Built in single-byte placeholders so that lengths count cells, then read as UTF-8.
    std::string s = "Memory = " + std::to_string(memory) + " # Path = C:\\work # Version = 1.00S";
    std::string r(static_cast<size_t>((80 - static_cast<int>(s.size()) + 1) / 2), ' ');
    r += s;
    r.resize(80, ' ');
    std::string shown;
    for (char c : r) shown += c == '#' ? std::string("■") : std::string(1, c);
    return shown;
  }
};

TEST_F(InfoLine, MemcheckTogglesRowTwentyTwo) {
  MEMCHECK(t());
  EXPECT_EQ(t().g.info_line_on, 1);
  EXPECT_EQ(text(22, 1, 80), expected(512ull << 20));
  EXPECT_EQ(attr_at(22, 40), attr::base);
  MEMCHECK(t());
  EXPECT_EQ(t().g.info_line_on, 0);
  EXPECT_EQ(text(22, 1, 80), std::string(80, ' '));
}

TEST_F(InfoLine, EveryPromptRefreshesItWhileItIsOn) {
  MEMCHECK(t());
  mem.set(1234567);
  STATUS(t(), "main");
  EXPECT_EQ(text(22, 1, 80), expected(1234567));
  STATUS(t(), "snorting");  // keeps the text and refreshes as well
  mem.set(42);
  STATUS(t(), "snorting");
  EXPECT_EQ(text(22, 1, 80), expected(42));

  MEMCHECK(t());  // off: the prompts leave row 22 alone
  STATUS(t(), "main");
  EXPECT_EQ(text(22, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace kr::app
