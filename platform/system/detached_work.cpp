#include "platform/system/detached_work.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kr {

namespace {
struct Done {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
};
}  // namespace

bool run_detached(std::function<void()> work, const std::function<bool()>& give_up) {
  auto state = std::make_shared<Done>();
  std::thread worker([state, work = std::move(work)] {
    work();
    const std::lock_guard<std::mutex> lock(state->m);
    state->done = true;
    state->cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(state->m);
  while (!state->done) {
    if (state->cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return state->done; })) break;
    if (give_up()) {
      lock.unlock();
      worker.detach();
      return false;
    }
  }
  lock.unlock();
  worker.join();
  return true;
}

bool run_within(std::function<void()> work, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  return run_detached(std::move(work),
                      [deadline] { return std::chrono::steady_clock::now() >= deadline; });
}

}  // namespace kr
