// Work that may never come back (a copy to a share that stopped answering blocks in the
// kernel, where no signal reaches it), run on a thread of its own so that the program can
// stop waiting for it. The work must own everything it uses: once given up on, it finishes
// (or stays blocked) by itself.
#pragma once

#include <chrono>
#include <functional>

namespace kr {

enum class Detached {
  done,         // the work ran to its end
  left,         // give_up said to stop waiting; the work goes on by itself
  not_started,  // no thread could be started (memory short): the work did not run
};

// Runs work and waits until it is done or give_up() says to stop waiting, looking at
// give_up every 50 ms. Never throws for a thread that cannot start.
Detached run_detached(std::function<void()> work, const std::function<bool()>& give_up);

// Waits for work at most for the time given; true when it ran to its end. Work that cannot
// have a thread of its own runs here instead, without the limit.
bool run_within(std::function<void()> work, std::chrono::milliseconds limit);

}  // namespace kr
