// keytest: a window that shows the code of every key it gets, so that the terminal backend
// and the end-to-end harness can be checked against a real terminal. 'q' quits, '!' rings
// the bell as well, 'r' hands the terminal to a shell command and takes it back, 'b' is busy
// for half a second without reading keys (as a run is during a copy) and then looks whether
// a key is waiting.
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <exception>
#include <string>

#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/system/exit_list.h"
#include "platform/system/system.h"
#include "platform/terminal/ncurses_terminal.h"

namespace {

using namespace kr;

// Where things are, for the end-to-end tests to find them.
constexpr Rect window{4, 8, 14, 64};
constexpr Attr window_attr = 0x70;  // black on light grey
constexpr Attr title_attr = 0x4F;   // bright white on red
constexpr int sample_row = 7, key_row = 10, count_row = 11, look_row = 12, history_row = 13,
              text_col = 10;
constexpr size_t history_length = 8;

void draw_window(Screen& s) {
  s.clear(attr::menu_box);
  s.box(window, Frame::double_line, window_attr);
  s.shadow(window);
  s.put(window.row, window.col + (window.cols - 10) / 2, " Key test ", title_attr);
  // Code page 437 letters and a box, then what only the Unicode path puts: a braille dot
  // pattern, a wide character (shown as the placeholder) and a letter after it; last a wide
  // character set straight into a cell, which the backend must not let take two columns.
  s.put(sample_row, text_col, "Sample: \x81\xFE", window_attr);
  s.put_unicode(sample_row, text_col + 10, U"\u28FF\u4E2Dx", window_attr);
  s.at(sample_row, text_col + 13) = Cell{U'\u4E2D', window_attr};
  s.put(window.bottom() - 2, text_col, "Press keys to see their codes; q quits, r runs a shell.",
        window_attr);
}

void show_key(Screen& s, int key, int count, std::deque<int>& history) {
  history.push_front(key);
  if (history.size() > history_length) history.pop_back();
  std::string last = "Last:";
  for (int k : history) last += " " + std::to_string(k);
  auto padded = [](std::string t) {
    t.resize(static_cast<size_t>(window.cols - 4), ' ');  // blanks out a longer code before
    return t;
  };
  s.put(key_row, text_col, padded("Key: " + std::to_string(key)), window_attr);
  s.put(count_row, text_col, padded("Count: " + std::to_string(count)), window_attr);
  s.put(history_row, text_col, padded(last), window_attr);
}

int run() {
  ExitList exits;
  NcursesTerminal term;
  exits.add("terminal", [&term] { term.shutdown(); });
  SystemClock clock;
  Console console(term, clock, exits);
  Screen& s = console.screen();
  draw_window(s);
  std::deque<int> history;
  int count = 0;
  while (true) {
    int k = console.get_key();
    if (k == 'q') break;
    if (k == '!') console.beep();
    if (k == 'r') run_program(term, {"/bin/sh", "-c", "echo Shell here; read line"});
    if (k == 'b') {
      s.put(look_row, text_col, "Busy         ", window_attr);
      console.refresh();
      ::usleep(500'000);
      s.put(look_row, text_col, console.key_waiting() ? "Look: a key  " : "Look: no key ",
            window_attr);
    }
    show_key(s, k, ++count, history);
  }
  exits.quit(0);
}

}  // namespace

int main() {
  try {
    return run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "keytest: %s\n", e.what());
    return 2;
  }
}
