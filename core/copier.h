// One leg's copy as the runs see it: a copier takes two DOS paths and says how the copy
// went and how long it took. The real one is the timed copy; tests script their own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/files/file_status.h"

namespace kr::app {

struct Leg {
  FileStatus status;  // the copy's outcome
  int32_t start = 0;  // clock values read around the copy
  int32_t finish = 0;
  int64_t duration_ns = 0;  // monotonic, from just before the copy to just after it
};

// One leg's copy while it runs on a thread of its own: the bytes it has moved, for the run
// to see whether it still moves, and whether it has ended (its target closed). A run that
// stops waiting for it (asked to end, or the copy stalled) keeps it, so that the run's
// clean-up removes the target only once the copy lets go of it.
struct CopyInFlight {
  std::string target;  // the DOS path copied to
  std::atomic<int64_t> moved{0};
  std::mutex m;
  std::condition_variable cv;
  bool ended = false;

  void end() {
    const std::lock_guard<std::mutex> lock(m);
    ended = true;
    cv.notify_all();
  }
};

class Copier {
 public:
  virtual ~Copier() = default;
  // Copies from to to (DOS paths; "NUL" is the null device) and times it.
  virtual Leg copy(std::string_view from, std::string_view to) = 0;
  // The same, counting the bytes moved into *moved as they go (a copier that cannot
  // count moves them all at once).
  virtual Leg copy_counting(std::string_view from, std::string_view to,
                            std::atomic<int64_t>* moved) {
    (void)moved;
    return copy(from, to);
  }
};

}  // namespace kr::app
