#include "run/clean_net.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/system/detached_work.h"
#include "run/targets.h"

namespace kr::app {

namespace {

// Removing the copies waits this long at most: a share that stopped answering must not
// hold the program's end for ever.
constexpr std::chrono::seconds clean_limit{5};
// A file server may refuse to remove a file for a moment after its last close (SMB's
// delete of a file still open on the server): each removal is tried again this often.
constexpr std::chrono::milliseconds retry_every{100};

// What the removal has got to, shared with the thread that removes: the copies not yet
// removed (or known to be gone), and why the last try failed for each.
struct Removal {
  std::mutex m;
  std::vector<std::string> left;
  std::vector<std::string> why;
  bool copies_open = true;  // a copy left running may still hold its target
};

// The load file's copy at the From location and the copies the run made at the To location.
std::vector<std::string> copies_of_run(const Tester& t) {
  const bool multi_file = t.SNC.CACHE_HITS > 0 && t.g.cur_fill_cache == 1;
  // Read Only writes to the null device: there is nothing at the To location to remove.
  return run_copies(t.SNC.A_DRVPATH.view(), t.SNC.B_DRVPATH.view(), t.SNC.FS_NAME.view(),
                    t.g.cur_read_write != 0, multi_file ? t.SNC.CACHE_HITS : 0);
}

bool gone(const FileStatus& s) {
  return s.ok() || s.code == err::file_not_found || s.code == err::path_not_found;
}

void remove_copies(const Dos& dos, const std::vector<std::shared_ptr<CopyInFlight>>& copies,
                   const std::shared_ptr<Removal>& state,
                   std::chrono::steady_clock::time_point deadline) {
  // A copy still writing its target: SMB refuses to remove a file that is open.
  bool open = false;
  for (const auto& c : copies) {
    std::unique_lock<std::mutex> lock(c->m);
    open = !c->cv.wait_until(lock, deadline, [&] { return c->ended; }) || open;
  }
  {
    const std::lock_guard<std::mutex> lock(state->m);
    state->copies_open = open;
  }
  std::vector<std::string> names;
  {
    const std::lock_guard<std::mutex> lock(state->m);
    names = state->left;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    FileStatus s = dos.delete_file(names[i]);
    while (!gone(s) && std::chrono::steady_clock::now() + retry_every < deadline) {
      std::this_thread::sleep_for(retry_every);
      s = dos.delete_file(names[i]);
    }
    const std::lock_guard<std::mutex> lock(state->m);
    if (gone(s)) {
      state->left[i].clear();
    } else {
      state->why[i] = s.text;
    }
  }
}

}  // namespace

void CLEAN_NET(Tester& t) {
  auto state = std::make_shared<Removal>();
  state->left = copies_of_run(t);
  state->why.assign(state->left.size(), "not removed in time");
  const auto deadline = std::chrono::steady_clock::now() + clean_limit;
  run_within([dos = t.p.dos, copies = t.copies_left, state,
              deadline] { remove_copies(dos, copies, state, deadline); },
             clean_limit);
  // What is still there is told by its name, on the error output: nothing else is left
  // to say it once the program has ended.
  const std::lock_guard<std::mutex> lock(state->m);
  for (size_t i = 0; i < state->left.size(); ++i) {
    if (state->left[i].empty()) continue;
    std::fprintf(stderr, "%s %s (%s)\n",
                 state->copies_open ? "Copy possibly left:" : "Could not remove",
                 state->left[i].c_str(), state->why[i].c_str());
  }
  t.copies_left.clear();
}

}  // namespace kr::app
