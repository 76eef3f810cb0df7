// A terminal for procedure tests: keys come from a script, the screen shown is kept.
// Pauses in the script move a fake clock, so waits end without real time passing.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/graphics/cell_grid.h"
#include "platform/terminal/terminal.h"

namespace kr {

// Thrown when a procedure waits for a key the script does not have.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("key script ended") {}
};

class ScriptedTerminal final : public Terminal {
 public:
  explicit ScriptedTerminal(FakeClock* clock = nullptr) : clock_(clock) {}

  // Script building: keys in order, pauses, and actions run when reached.
  ScriptedTerminal& keys(std::initializer_list<int> ks);
  ScriptedTerminal& type(std::string_view text);
  ScriptedTerminal& pause_ms(int64_t ms);
  ScriptedTerminal& then(std::function<void()> action);
  bool script_done() const { return script_.empty(); }

  void present(const Screen& s) override {
    shown_ = s;
    ++presents_;
  }
  std::optional<int> read_key(int timeout_ms) override;
  void bell() override { ++bells_; }
  void suspend() override { ++suspends_; }
  void resume() override { ++resumes_; }

  // A UTF-8 terminal of 16 colours and 25 x 80 cells unless a test says otherwise.
  TerminalTraits traits() const override { return traits_; }
  void set_traits(const TerminalTraits& t) { traits_ = t; }
  // A terminal nobody watches, as an unattended run has: the lines it is told are kept.
  bool attended() const override { return attended_; }
  void set_attended(bool on) { attended_ = on; }
  void tell(std::string_view line) override { told_.emplace_back(line); }
  const std::vector<std::string>& told() const { return told_; }
  // The graph is drawn on a grid of the terminal's size, as the user would see it.
  void present_graph(gk::DisplayList& list) override;
  void end_graph() override;
  // The user resizes the terminal: a graph shown is drawn again at the new size.
  void resize(int rows, int cols);
  bool graph_on() const { return graph_list_ != nullptr; }
  const gk::CellGrid& graph() const { return graph_; }
  int graph_ends() const { return graph_ends_; }

  const Screen& shown() const { return shown_; }
  int bells() const { return bells_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }

 private:
  struct Pause {
    int64_t ms;
  };
  using Event = std::variant<int, Pause, std::function<void()>>;
  void pass(int64_t ms);

  FakeClock* clock_;
  std::deque<Event> script_;
  Screen shown_;
  TerminalTraits traits_{true, 16, Screen::rows, Screen::cols};
  gk::DisplayList* graph_list_ = nullptr;
  gk::CellGrid graph_;
  int graph_ends_ = 0;
  bool attended_ = true;
  std::vector<std::string> told_;
  int presents_ = 0, bells_ = 0, suspends_ = 0, resumes_ = 0;
};

}  // namespace kr
