#include "platform/system/exit_request.h"

#include <csignal>

namespace kr {

namespace {
// Process-wide by its nature: a signal handler can reach nothing else.
volatile std::sig_atomic_t requested = 0;
}  // namespace

void note_exit_request() {
  requested = 1;
}

bool exit_requested() {
  return requested != 0;
}

void set_exit_requested_for_test(bool on) {
  requested = on ? 1 : 0;
}

}  // namespace kr
