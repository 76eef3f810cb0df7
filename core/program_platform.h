// The platform objects a program runs on, built in the order they stand on each other
// over the terminal of its kind (NcursesTerminal at a screen, QuietTerminal for --run):
// every main() and every --run builds its state over one of these, so a program is only
// its state and its top.
#pragma once

#include <utility>

#include "core/tester.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/system/exit_list.h"
#include "platform/system/system.h"

namespace kr::app {

// A terminal, the clock and the console; the terminal is the exit list's to give back.
template <class Term>
struct ScreenPlatform {
  template <class... TermArgs>
  explicit ScreenPlatform(TermArgs&&... args) : term(std::forward<TermArgs>(args)...) {
    term.join(exits);
  }
  Term term;
  SystemClock clock;
  ExitList exits;
  Console con{term, clock, exits};
};

// And the drives of KORVALEN_DRIVES, memory and random numbers: what a Tester needs.
template <class Term>
struct ProgramPlatform : ScreenPlatform<Term> {
  template <class... TermArgs>
  explicit ProgramPlatform(DriveMap drives, TermArgs&&... args)
      : ScreenPlatform<Term>(std::forward<TermArgs>(args)...), dos(std::move(drives)) {}
  Dos dos;
  SystemMemory mem;
  SystemRandom rng;

  Platform platform() { return Platform{this->con, dos, mem, rng}; }
};

}  // namespace kr::app
