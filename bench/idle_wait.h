// The CPU time the tester spends while it waits between samples: the wait the run makes
// (Console::get_key_until a deadline) over a terminal where no key ever comes.
#pragma once

namespace kr::bench {

struct WaitCost {
  double wall_s = 0;
  double user_s = 0;
  double sys_s = 0;
};

WaitCost measure_wait(double seconds);

}  // namespace kr::bench
