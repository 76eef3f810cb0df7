// One leg's copy as the runs see it: a copier takes two DOS paths and says how the copy
// went and how long it took. The real one is the timed copy; tests script their own.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files/file_status.h"

namespace kr::app {

struct Leg {
  FileStatus status;  // the copy's outcome
  int32_t start = 0;  // clock values read around the copy
  int32_t finish = 0;
  int64_t duration_ns = 0;  // monotonic, from just before the copy to just after it
};

class Copier {
 public:
  virtual ~Copier() = default;
  // Copies from to to (DOS paths; "NUL" is the null device) and times it.
  virtual Leg copy(std::string_view from, std::string_view to) = 0;
};

}  // namespace kr::app
