// The procedures' screen and keyboard: the cell screen they draw on, the keys they read,
// the speaker, and the stop box that Ctrl-Break and unexpected file errors show.
// Every key read shows the screen first, so what the user answers is what they see.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/clock/clock.h"
#include "platform/graphics/display_list.h"
#include "platform/screen/screen.h"
#include "platform/system/exit_list.h"
#include "platform/terminal/terminal.h"

namespace kr {

class Console {
 public:
  Console(Terminal& term, Clock& clock, ExitList& exits);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Terminal& terminal() { return term_; }
  Clock& clock() { return clock_; }
  ExitList& exits() { return exits_; }

  // Shows the screen on the terminal, or the graph screen while one is shown.
  void refresh();
  // From now on the terminal shows the graph screen of list instead of the cell screen
  // (every refresh and every key read send what changed); nullptr goes back to the cell
  // screen, drawn whole. The list must live while it is shown.
  void show_graph(gk::DisplayList* list);
  bool graph_shown() const { return graph_ != nullptr; }

  // The look-ahead test: whether a key is waiting (never waits).
  bool key_waiting();
  // Waits for the next key.
  int get_key();
  // The next key if one comes before the monotonic deadline; nothing when it passed.
  std::optional<int> get_key_until(int64_t deadline_ns);
  // Discards every key waiting.
  void clear_keys();
  // Makes k the next key read again: a key a wait took but leaves for a later check.
  void put_back(int k) { pending_.push_front(k); }
  // The code of the last key a procedure read (the stop box leaves it alone).
  int last_key() const { return last_key_; }

  // The default beep, and a tone of a frequency for a number of hundredths of a second.
  void beep();
  void tone(int hz, int hundredths);
  // The sounds made so far (frequency, hundredths), for tests to check.
  struct Sound {
    int hz, hundredths;
  };
  const std::deque<Sound>& sounds() const { return sounds_; }

  // Whether someone watches the terminal; where nobody does, tell() says a line instead.
  bool attended() const { return term_.attended(); }
  void tell(std::string_view line) { term_.tell(line); }

  // The stop box with a message. Esc (or Ctrl-Q) ends the program through the orderly
  // exit; Enter (or Ctrl-Enter) closes it and the program goes on. Over a graph screen it
  // shows on the cell screen, and the graph comes back when it closes. Where nobody
  // watches the terminal the message is told and the orderly exit ends the program with
  // status 1.
  void stop_box(std::string_view message);
  // What is kept in memory and must be on disk before the stop box waits for a key (a
  // run's held records): a kill while the box stands loses nothing. Empty: nothing.
  void set_before_box(std::function<void()> store) { before_box_ = std::move(store); }

 private:
  // A key from the terminal or the look-ahead queue, with Ctrl-Break and hang-ups handled.
  std::optional<int> next_key(int timeout_ms);
  std::optional<int> raw_key(int timeout_ms);

  Terminal& term_;
  Clock& clock_;
  ExitList& exits_;
  Screen screen_;
  gk::DisplayList* graph_ = nullptr;
  std::deque<int> pending_;
  std::deque<Sound> sounds_;
  int last_key_ = 0;
  bool in_stop_box_ = false;
  std::function<void()> before_box_;
};

}  // namespace kr
