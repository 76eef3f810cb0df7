// Whether the program has been asked to end (SIGTERM, SIGHUP) while it was busy. The
// terminal's signal handler notes the request here, the one thing a handler may safely
// do, and loops that retry an interrupted system call give up once it is set, so a copy
// stuck in the kernel never swallows the request.
#pragma once

namespace kr {

// Async-signal-safe.
void note_exit_request();
bool exit_requested();
// For tests, which have no handler: as if the request had come, or never.
void set_exit_requested_for_test(bool on);

}  // namespace kr
