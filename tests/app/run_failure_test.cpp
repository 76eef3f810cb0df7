#include "run/do_it.h"
#include "tests/app/run_fixture.h"

namespace kr::app {
namespace {

class RunFailure : public test::RunTest {
 protected:
  // Enter for each stop box, and what the first one showed.
  void confirm_boxes(int n) {
    for (int i = 0; i < n; ++i) {
      term.pause_ms(10).then([this] {
        if (box.empty()) box = text(12, 27, 27);
      });
      term.keys({key::Enter});
    }
  }
  std::string box;
};

TEST_F(RunFailure, AnUnreachableToLocationIsReportedAndItsLegsMoveNothing) {
  for (uint8_t direct : {0, 1}) {
    configure({.direct = direct, .iterations = 3});
    copier->real = true;
    copier->calls.clear();
    std::string from_before_third;
    copier->before = [&](size_t leg) {
      if (leg == static_cast<size_t>(direct ? 2 : 1)) std::filesystem::remove_all(path("to"));
      from_before_third = read("from/}@1kb.llf");
    };
    box.clear();
    confirm_boxes(2);
    end_key();
    DO_IT(t());

    EXPECT_EQ(box, "'Access Error - Check ARLs'") << int(direct);
    // After a failed outbound leg nothing is copied back over the load file.
    EXPECT_EQ(copier->calls.size(), direct ? 4u : 3u);
    EXPECT_EQ(from_before_third, load);
    std::vector<SnoRecord> r = records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_GT(r[0].W_KBSEC, 0);
    for (size_t i : {1, 2}) {
      EXPECT_EQ(r[i].W_KBSEC, 0) << i;  // what readers leave out of their averages
      EXPECT_EQ(r[i].R_KBSEC, 0);
      EXPECT_EQ(r[i].R_START, 0);
    }
    EXPECT_EQ(stored_config().ACT_ITERS, 3);
    EXPECT_TRUE(term.script_done());
    std::filesystem::create_directory(path("to"));
  }
}

TEST_F(RunFailure, EscInTheStopBoxKeepsTheRecordsAndRemovesTheCopies) {
  configure({.iterations = 3});
  copier->real = true;
  bool registered = false;
  copier->before = [&](size_t leg) {
    registered = exits.has("run");
    if (leg == 1) std::filesystem::remove(path("from/}@1kb.llf"));
  };
  term.pause_ms(10).keys({key::Esc});
  EXPECT_THROW(DO_IT(t()), test::ProgramEnded);
  EXPECT_TRUE(registered);
  EXPECT_EQ(records().size(), 1u);  // held in memory until the exit wrote them
  EXPECT_TRUE(files_in("to").empty());
}

TEST_F(RunFailure, AKeyTypedBeforeTheFailureIsNotTheBoxsAnswer) {
  configure({.iterations = 2});
  copier->real = true;
  copier->before = [&](size_t leg) {
    if (leg == 0) std::filesystem::remove_all(path("to"));
    if (leg == 1) std::filesystem::create_directory(path("to"));
  };
  term.keys({key::Enter});               // typed during the copy: kept for the quit question
  term.pause_ms(10).keys({key::Enter});  // the stop box
  term.pause_ms(10).keys({'n'});         // the question, asked once
  end_key();
  DO_IT(t());
  EXPECT_EQ(records().size(), 2u);
  EXPECT_TRUE(term.script_done());
}

}  // namespace
}  // namespace kr::app
