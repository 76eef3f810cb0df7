/*
 * Plays back a queue of keys, pauses and actions as terminal input, and renders graphs to a grid
 * that can be inspected. Builders append to the queue and read_key consumes it from the front,
 * moving the fake clock, if there is one, instead of waiting.
 */
#include "platform/terminal/scripted_terminal.h"

#include "platform/graphics/cells_render.h"

namespace kr {

ScriptedTerminal& ScriptedTerminal::keys(std::initializer_list<int> ks) {
  for (int k : ks) script_.emplace_back(k);
  return *this;
}

ScriptedTerminal& ScriptedTerminal::type(std::string_view text) {
  // Through unsigned char, so that byte 0xE9 gives 233 and not a negative code.
  for (char c : text) script_.emplace_back(static_cast<int>(static_cast<unsigned char>(c)));
  return *this;
}

ScriptedTerminal& ScriptedTerminal::pause_ms(int64_t ms) {
  script_.emplace_back(Pause{ms});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::then(std::function<void()> action) {
  script_.emplace_back(std::move(action));
  return *this;
}

void ScriptedTerminal::present_graph(gk::DisplayList& list) {
  if (graph_list_ != &list) {
    graph_list_ = &list;
    // The whole list is drawn next, so damage gathered so far is discarded.
    list.take_damage();
    graph_ = gk::render_cells(list, traits_.rows, traits_.cols);
    return;
  }
  gk::render_cells(list, list.take_damage(), graph_);
}

void ScriptedTerminal::end_graph() {
  if (graph_list_ == nullptr) return;
  graph_list_ = nullptr;
  ++graph_ends_;
}

void ScriptedTerminal::resize(int rows, int cols) {
  traits_.rows = rows;
  traits_.cols = cols;
  if (graph_list_ != nullptr) graph_ = gk::render_cells(*graph_list_, rows, cols);
}

void ScriptedTerminal::pass(int64_t ms) {
  if (clock_ && ms > 0) clock_->advance_ns(ms * 1'000'000);
}

std::optional<int> ScriptedTerminal::read_key(int timeout_ms) {
  while (!script_.empty()) {
    Event& e = script_.front();
    if (auto* action = std::get_if<std::function<void()>>(&e)) {
      // Taken off the queue before it runs, so the action may itself extend the script or read
      // keys.
      auto a = std::move(*action);
      script_.pop_front();
      a();
      continue;
    }
    if (auto* p = std::get_if<Pause>(&e)) {
      if (timeout_ms < 0) {
        pass(p->ms);
        script_.pop_front();
        continue;
      }
      // A pause outlasting the timeout is used up in parts: 500 ms read with timeouts of 200 gives
      // nothing three times, advancing 200, 200 and 100.
      int64_t step = std::min<int64_t>(p->ms, timeout_ms);
      pass(step);
      p->ms -= step;
      if (p->ms <= 0) script_.pop_front();
      return std::nullopt;
    }
    int k = std::get<int>(e);
    script_.pop_front();
    return k;
  }
  // With no key left an unlimited wait could not end, so it throws.
  if (timeout_ms < 0) throw ScriptEnded();
  pass(timeout_ms);
  return std::nullopt;
}

}  // namespace kr
