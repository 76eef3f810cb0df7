/*
 * Hands work to a new thread and waits in 50 ms steps for it to finish or for the caller to lose
 * patience. The two threads share a Done that each holds by shared_ptr, so a worker left behind
 * can still report its end after the waiting function has returned.
 */
#include "platform/system/detached_work.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace kr {

namespace {
struct Done {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
};

// The thread for work, or none when the system has no room for one.
std::thread start(const std::shared_ptr<Done>& state, std::function<void()>& work) {
  try {
    // work may already be moved from when the thread fails to start, which is why run_within()
    // keeps its own copy. It must not throw, as that would end the program.
    return std::thread([state, work = std::move(work)] {
      work();
      const std::lock_guard<std::mutex> lock(state->m);
      state->done = true;
      state->cv.notify_all();
    });
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  return {};
}
}  // namespace

Detached run_detached(std::function<void()> work, const std::function<bool()>& give_up) {
  std::shared_ptr<Done> state;
  try {
    state = std::make_shared<Done>();
  } catch (const std::bad_alloc&) {
    return Detached::not_started;
  }
  std::thread worker = start(state, work);
  if (!worker.joinable()) return Detached::not_started;
  std::unique_lock<std::mutex> lock(state->m);
  while (!state->done) {
    if (state->cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return state->done; })) break;
    if (give_up()) {
      lock.unlock();
      worker.detach();
      return Detached::left;
    }
  }
  lock.unlock();
  worker.join();
  return Detached::done;
}

bool run_within(std::function<void()> work, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // A copy of work, kept for the case where it cannot go on a thread of its own.
  std::function<void()> here = work;
  // With a limit of 120 ms the deadline is looked at near 50, 100 and 150, so waiting ends near
  // 150.
  switch (run_detached(std::move(work),
                       [deadline] { return std::chrono::steady_clock::now() >= deadline; })) {
    case Detached::done:
      return true;
    case Detached::left:
      return false;
    case Detached::not_started:
      break;
  }
  here();
  return true;
}

}  // namespace kr
