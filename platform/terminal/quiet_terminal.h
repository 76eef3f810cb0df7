// The terminal of a run nobody watches (started from a timer, a script or another machine):
// nothing of the screen is shown and no key is read. SIGINT, SIGTERM and SIGHUP end the
// program the orderly way (they arrive as key::Hangup, for good), and so does the end of a
// time limit; what the screen would have said is told on stderr, one line each after the
// program's name. stdout stays the program's own, for the lines it writes there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/exit_list.h"
#include "platform/terminal/terminal.h"

namespace kr {

class QuietTerminal final : public Terminal {
 public:
  // Takes SIGINT, SIGTERM, SIGHUP and SIGALRM, and ignores SIGPIPE, so that a reader of
  // stdout that went away is a failed write and not the end of the program. Throws
  // std::runtime_error when the signals cannot be taken.
  explicit QuietTerminal(std::string program);
  ~QuietTerminal() override;
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;

  void present(const Screen&) override {}
  // Waits for the time given (negative: until a signal) and gives key::Hangup once one of
  // the signals has come; nothing otherwise.
  std::optional<int> read_key(int timeout_ms) override;
  void bell() override {}
  // Another program started meanwhile (the threshold script) writes to stderr what it
  // prints, so that none of it mixes with this program's lines on stdout.
  void suspend() override;
  void resume() override;
  bool attended() const override { return false; }
  void tell(std::string_view line) override;

  // The progress line on stderr, drawn again in place; only when stderr is a terminal.
  void progress(std::string_view line);
  bool stderr_is_terminal() const { return progress_on_; }

  // The program ends the orderly way this many milliseconds from now.
  void set_time_limit(int64_t ms);
  // The signal that ended the program (SIGALRM when its time limit did); 0 when none came.
  static int stop_signal();

  // Ends the process after its orderly exit: with status, or, when a signal ended it, by
  // that signal again (as a shell or a timer expects of a program it stopped); the time
  // limit ends it with status, which its caller decides (the limit arrives as a hang-up).
  [[noreturn]] static void end(int status);
  // Makes end() the exit list's last step.
  void join(ExitList& exits) {
    exits.set_terminator([](int status) { end(status); });
  }

 private:
  std::string program_;
  int pipe_[2] = {-1, -1};
  int saved_stdout_ = -1;
  bool progress_on_ = false;
  bool progress_shown_ = false;
};

}  // namespace kr
