// A program's end kept apart from its work. A file server that stops answering can hold a
// thread in the kernel where no signal reaches it, and a process ends only once all its
// threads have: so the program runs in a child process, and the process that was started
// ends as soon as the child says how it ends (after its clean-up), while the child finishes
// dying by itself. What the child does not say (a crash, SIGKILL) is mirrored once it dies.
#pragma once

namespace kr {

// Forks: in the child (and when no child can be made) returns; in the parent, waits for
// the child's word and ends the same way, passing on SIGINT, SIGTERM and SIGHUP sent to it
// alone. Call it before any thread starts.
void keep_end_apart();

// In the child: says how the program ends, an exit status or (when sig is not 0) a signal,
// just before it does. Nothing when the end is not kept apart.
void tell_end(int status, int sig);

}  // namespace kr
