#include "run/do_it.h"
#include "tests/support/run_fixture.h"

namespace kr::app {
namespace {

class RunQuit : public test::RunTest {
 protected:
  // A key during the wait after the given time, and the answer typed to the question.
  void quit_key_after(int64_t ms, int answer) {
    term.pause_ms(ms).keys({'x'}).pause_ms(10).then([this] { question = screen(); });
    term.keys({answer});
  }
  Screen question;
};

TEST_F(RunQuit, AKeyDuringTheWaitAsksAndNoWaitsOn) {
  configure({.iterations = 3, .intervals = 10});
  std::vector<std::string> prompts;
  copier->before = [&](size_t) { prompts.push_back(prompt()); };
  term.pause_ms(4000).then([&] { prompts.push_back(prompt()); });
  quit_key_after(1000, 'n');
  end_key();
  const std::string under = text(12, 33, 13);
  DO_IT(t());

  EXPECT_EQ(prompts[0], centred("Running ... press [ESC] to abort.", 76));
  EXPECT_EQ(prompts[1], centred("Waiting ... press [ESC] to abort.", 76));
  EXPECT_EQ(question.text(12, 33, 13), "Quit ? (y/n):");
  EXPECT_EQ(question.at(11, 30).ch, U'╔');  // frame of 3 rows by 20 columns
  EXPECT_EQ(question.at(13, 49).ch, U'╝');
  for (auto [r, c] : {std::pair{11, 30}, {12, 47}, {13, 49}})
    EXPECT_EQ(question.at(r, c).attr, 0x4F);
  for (auto [r, c] : {std::pair{12, 50}, {13, 50}, {14, 31}, {14, 50}})
    EXPECT_EQ(question.at(r, c).attr, attr::shadow);
  EXPECT_TRUE(question.cursor.visible);
  EXPECT_EQ(question.cursor.row, 12);
  EXPECT_EQ(question.cursor.col, 47);

  std::vector<SnoRecord> r = records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].W_START - r[0].W_FINISH, 1000);  // the wait went on to its end
  EXPECT_EQ(text(12, 33, 13), under);             // the question's window is gone
  EXPECT_TRUE(term.script_done());
}

TEST_F(RunQuit, OnlyYesAbandonsTheRunKeepingItsRecordsAndRemovingItsCopies) {
  const std::pair<int, bool> answers[] = {
      {'y', true}, {'Y', true}, {'n', false}, {key::Enter, false}, {key::Esc, false}};
  for (auto [answer, quits] : answers) {
    configure({.iterations = 4, .intervals = 10});
    copier->real = true;
    quit_key_after(15'000, answer);  // during the second wait
    if (quits) {
      EXPECT_THROW(DO_IT(t()), Restart) << answer;
      EXPECT_EQ(records().size(), 2u);
      EXPECT_EQ(stored_config().ACT_ITERS, 2);
    } else {
      end_key();
      DO_IT(t());
      EXPECT_EQ(records().size(), 4u) << answer;
    }
    EXPECT_TRUE(files_in("to").empty()) << answer;
    EXPECT_TRUE(files_in("from").empty()) << answer;
    EXPECT_FALSE(exits.has("run"));
    EXPECT_TRUE(term.script_done());
  }
}

TEST_F(RunQuit, KeysTypedDuringCopiesAskExactlyOnce) {
  for (uint8_t direct : {0, 1}) {
    configure({.direct = direct, .iterations = 3});
    term.keys({'a', 'b'});  // waiting when the first sample ends
    term.pause_ms(10).keys({'n'});
    end_key();
    DO_IT(t());  // a second question would take the run's last key as its answer
    EXPECT_EQ(records().size(), 3u);
    EXPECT_TRUE(term.script_done());
  }
}

TEST_F(RunQuit, AKeyWhileTheStartIsAwaitedAsksToo) {
  configure({.iterations = 2});
  t().results.create();
  t().g.start_date = clock.today();
  t().g.start_time = clock_value_of(10, 5);
  quit_key_after(60'000, 'n');
  quit_key_after(60'000, 'y');
  EXPECT_THROW(DO_IT(t()), Restart);
  EXPECT_EQ(question.text(12, 33, 13), "Quit ? (y/n):");
  EXPECT_EQ(clock.clock_value(), clock_value_of(10, 2) + 2);  // asked twice, at its time
  EXPECT_TRUE(copier->calls.empty());
  EXPECT_TRUE(files_in("from").empty());  // the From location's copy of the load file too
  EXPECT_EQ(stored_config().ACT_ITERS, 0);
}

}  // namespace
}  // namespace kr::app
