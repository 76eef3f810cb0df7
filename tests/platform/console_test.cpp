/*
 * Drives the console through a scripted terminal and a fake clock, checking key reads, timed
 * waits, the stop box and the orderly exit. Scripted keys and callbacks run in the order they were
 * queued, so a callback placed between two keys sees the screen while a box is open. The exit
 * list's terminator throws, which lets a test observe an exit that would otherwise end the
 * process.
 */
#include "platform/console/console.h"

#include <gtest/gtest.h>

#include "platform/screen/keys.h"
#include "platform/terminal/scripted_terminal.h"

namespace kr {
namespace {

// Carries the exit status out of the terminator to the test that catches it.
struct Quit {
  int status;
};

struct ConsoleTest : ::testing::Test {
  FakeClock clock{80000, 100};
  ScriptedTerminal term{&clock};
  ExitList exits;
  Console con{term, clock, exits};
  void SetUp() override {
    exits.set_terminator([](int s) { throw Quit{s}; });
  }
};

TEST_F(ConsoleTest, CtrlBreakShowsTheStopBoxAndEnterGoesOn) {
  con.screen().put(12, 20, "under the box", 0x71);
  // A full copy taken before the box opens, compared afterwards with rows 10 to 16 and columns 16
  // to 65, the area the box covers.
  Screen before = con.screen();
  bool seen_box = false;
  term.keys({key::CtrlBreak}).then([&] {
    seen_box = term.shown().text(12, 17, 47).find("'Ctrl-Break'") != std::string::npos &&
               term.shown().text(14, 19, 44) == "Press Esc to quit program, Enter to continue" &&
               term.shown().at(10, 16).ch == U'╔' && term.shown().at(10, 16).attr == 0x4F;
  });
  // The box consumes the Enter, so the same get_key call that met Ctrl-Break goes on to return x.
  term.keys({key::Enter, 'x'});
  EXPECT_EQ(con.get_key(), 'x');
  EXPECT_TRUE(seen_box);
  for (int r = 10; r <= 16; ++r)
    for (int c = 16; c <= 65; ++c) ASSERT_EQ(con.screen().at(r, c), before.at(r, c));
}

// Over a graph screen the stop box shows on the text screen; the graph, drawn whole
// again, comes back when it closes, and later refreshes send the graph, not the text.
TEST_F(ConsoleTest, AStopBoxOverTheGraphShowsOnTheTextScreenAndGivesTheGraphBack) {
  gk::DisplayList list;
  gk::Text legend;
  legend.x0 = 100;
  legend.y = 181;
  legend.text = "From   :";
  list.add(legend);
  // The console gets the list's address and draws from it again after the box, so the list must
  // stay alive until show_graph(nullptr).
  con.show_graph(&list);
  ASSERT_TRUE(term.graph_on());
  bool graph_during_box = true, box_shown = false;
  term.keys({key::CtrlBreak}).then([&] {
    graph_during_box = term.graph_on();
    box_shown = term.shown().text(12, 17, 47).find("'Ctrl-Break'") != std::string::npos;
  });
  term.keys({key::Enter, 'x'});
  EXPECT_EQ(con.get_key(), 'x');
  EXPECT_FALSE(graph_during_box);
  EXPECT_TRUE(box_shown);
  EXPECT_TRUE(term.graph_on());
  // The box ended the graph screen once; closing it for good below makes the count 2.
  EXPECT_EQ(term.graph_ends(), 1);
  bool found = false;
  for (int r = 0; r < term.graph().rows; ++r) found = found || term.graph().at(r, 6).ch == U'F';
  EXPECT_TRUE(found);  // drawn again from the list
  con.show_graph(nullptr);
  EXPECT_FALSE(term.graph_on());
  EXPECT_EQ(term.graph_ends(), 2);
}

TEST_F(ConsoleTest, EscInTheStopBoxRunsTheOrderlyExit) {
  bool flushed = false;
  exits.add("flush", [&] { flushed = true; });
  term.keys({key::Esc});
  // A try block is used instead of EXPECT_THROW because the status inside the exception is checked
  // too.
  try {
    con.stop_box("Cannot open korvalen - Error: File Not Found");
    FAIL() << "the stop box returned";
  } catch (const Quit& q) {
    EXPECT_EQ(q.status, 1);
  }
  EXPECT_TRUE(flushed);
}

TEST_F(ConsoleTest, HangupRunsTheOrderlyExitAtTheNextKeyRead) {
  int order = 0, first = 0, second = 0;
  exits.add("a", [&] { first = ++order; });
  exits.add("b", [&] { second = ++order; });
  term.keys({key::Hangup});
  EXPECT_THROW(con.get_key(), Quit);
  EXPECT_EQ(second, 1);  // newest first
  EXPECT_EQ(first, 2);
}

TEST_F(ConsoleTest, WaitsPassTimeInsteadOfSpinning) {
  int64_t start = clock.monotonic_ns();
  // The argument is a moment on the monotonic clock, not a duration. With no key scripted, the
  // wait must itself carry the fake clock to that moment, 3 seconds on.
  EXPECT_FALSE(con.get_key_until(start + 3'000'000'000));
  EXPECT_GE(clock.monotonic_ns() - start, 3'000'000'000);
  // The key comes after half a second, well before the 2-second limit, so the wait ends early with
  // it.
  term.pause_ms(500).keys({'k'});
  EXPECT_EQ(con.get_key_until(clock.monotonic_ns() + 2'000'000'000), 'k');
}

TEST_F(ConsoleTest, LookAheadKeepsTheKeyAndClearKeysDropsIt) {
  EXPECT_FALSE(con.key_waiting());
  term.keys({'a', 'b'});
  EXPECT_TRUE(con.key_waiting());
  EXPECT_EQ(con.get_key(), 'a');
  // The earlier look did not consume the a, which get_key returned; the b still queued is what is
  // dropped here.
  con.clear_keys();
  EXPECT_FALSE(con.key_waiting());
  con.beep();
  ASSERT_EQ(con.sounds().size(), 1u);
  EXPECT_EQ(con.sounds().back().hz, 150);
  EXPECT_EQ(term.bells(), 1);
}

}  // namespace
}  // namespace kr
