// A terminal for procedure tests: keys come from a script, the screen shown is kept.
// Pauses in the script move a fake clock, so waits end without real time passing.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <variant>

#include "platform/clock/clock.h"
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
  int presents_ = 0, bells_ = 0, suspends_ = 0, resumes_ = 0;
};

}  // namespace kr
