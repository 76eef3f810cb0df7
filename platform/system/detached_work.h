// Work that may never come back (a copy to a share that stopped answering blocks in the
// kernel, where no signal reaches it), run on a thread of its own so that the program can
// stop waiting for it. The work must own everything it uses: once given up on, it finishes
// (or stays blocked) by itself.
#pragma once

#include <chrono>
#include <functional>

namespace kr {

// Runs work and waits until it is done (true) or give_up() says to stop waiting (false),
// looking at give_up every 50 ms.
bool run_detached(std::function<void()> work, const std::function<bool()>& give_up);

// Waits for work at most for the time given.
bool run_within(std::function<void()> work, std::chrono::milliseconds limit);

}  // namespace kr
