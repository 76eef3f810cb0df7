/*
 * Shows the cell or graph screen and feeds keys to the program. A key comes from the pending queue
 * or, after a refresh, from the terminal, and next_key() deals with hang-ups and Ctrl-Break before
 * the public reads see it. The stop box reads beneath that filter, through raw_key(), and decides
 * itself what those two keys do.
 */
#include "platform/console/console.h"

#include <algorithm>
#include <string>

#include "platform/screen/keys.h"

namespace kr {

Console::Console(Terminal& term, Clock& clock, ExitList& exits)
    : term_(term), clock_(clock), exits_(exits) {}

void Console::refresh() {
  if (graph_)
    term_.present_graph(*graph_);
  else
    term_.present(screen_);
}

void Console::show_graph(gk::DisplayList* list) {
  if (graph_ && !list) term_.end_graph();
  graph_ = list;
  refresh();
}

std::optional<int> Console::raw_key(int timeout_ms) {
  if (!pending_.empty()) {
    int k = pending_.front();
    pending_.pop_front();
    return k;
  }
  refresh();
  return term_.read_key(timeout_ms);
}

std::optional<int> Console::next_key(int timeout_ms) {
  while (true) {
    std::optional<int> k = raw_key(timeout_ms);
    if (!k) return k;
    if (*k == key::Hangup) exits_.quit(1);
    if (*k == key::CtrlBreak) {
      stop_box("Ctrl-Break");
      continue;
    }
    return k;
  }
}

bool Console::key_waiting() {
  // The key found is queued for the next read; last_key_ changes only when it is taken.
  if (pending_.empty())
    if (std::optional<int> k = next_key(0)) pending_.push_back(*k);
  return !pending_.empty();
}

int Console::get_key() {
  std::optional<int> k = next_key(-1);
  last_key_ = k.value_or(key::Esc);
  return last_key_;
}

std::optional<int> Console::get_key_until(int64_t deadline_ns) {
  while (true) {
    int64_t left = deadline_ns - clock_.monotonic_ns();
    if (left <= 0) return key_waiting() ? std::optional<int>(get_key()) : std::nullopt;
    // Rounded up, so 1 ns left waits 1 ms instead of spinning at 0; past the cap the loop waits
    // again for the rest.
    int ms = static_cast<int>(std::min<int64_t>((left + 999'999) / 1'000'000, 1'000'000));
    std::optional<int> k = next_key(ms);
    if (k) {
      last_key_ = *k;
      return k;
    }
  }
}

void Console::clear_keys() {
  pending_.clear();
  while (true) {
    // Bypasses next_key(), so a Ctrl-Break here is discarded without a stop box.
    std::optional<int> k = term_.read_key(0);
    if (!k) return;
    if (*k == key::Hangup) exits_.quit(1);
  }
}

void Console::beep() {
  tone(150, 16);
}

void Console::tone(int hz, int hundredths) {
  sounds_.push_back({hz, hundredths});
  if (sounds_.size() > 64) sounds_.pop_front();
  term_.bell();
}

void Console::stop_box(std::string_view message) {
  if (in_stop_box_) return;  // a Ctrl-Break inside the box is the box already shown
  if (!term_.attended()) {
    term_.tell(message);
    exits_.quit(1);
  }
  // Set before before_box_ runs, so a stop_box() call from inside it returns at once.
  in_stop_box_ = true;
  if (before_box_) before_box_();
  gk::DisplayList* graph = graph_;
  if (graph) show_graph(nullptr);
  const Rect frame{10, 16, 6, 49};
  // One row and one column more than the frame, so the shadow is undone too.
  Screen::Saved under = screen_.save(Rect{10, 16, 7, 50});
  Screen::Cursor cursor = screen_.cursor;
  screen_.box(frame, Frame::double_line, attr::question_box);
  screen_.shadow(frame);
  // At most 44 characters plus two quotes fit the 49 columns; "Ctrl-Break" makes 12 and starts at
  // column 16 + 18 = 34.
  std::string text = "'" + std::string(message.substr(0, 44)) + "'";
  screen_.put(12, 16 + (49 - static_cast<int>(text.size())) / 2, text, attr::question_box);
  screen_.put(14, 19, "Press Esc to quit program, Enter to continue", attr::question_box);
  screen_.cursor.visible = false;
  while (true) {
    std::optional<int> k = raw_key(-1);
    // A read that yields no key counts as Esc and ends the program.
    int c = k.value_or(key::Esc);
    if (c == key::Esc || c == key::CtrlQ || c == key::Hangup) {
      in_stop_box_ = false;
      exits_.quit(1);
    }
    if (c == key::Enter || c == key::CtrlEnter) break;
  }
  screen_.restore(under);
  screen_.cursor = cursor;
  in_stop_box_ = false;
  if (graph)
    show_graph(graph);
  else
    refresh();
}

}  // namespace kr
