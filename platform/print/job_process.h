// Work that may hang (a delivery to a port) run in a child process the program watches,
// ends on cancel or silence, and ends on every way out of the program.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/files/file_status.h"
#include "platform/system/exit_list.h"

namespace kr::print {

// What a delivery says as it goes: where it stands ("print server localhost:631"), said
// again each time it gets on, so that whoever waits for it knows it still moves.
using Progress = std::function<void(const std::string& stage)>;

// A delivery to a port runs in a process of its own: a serial line that drains slowly or a
// print server that never answers holds that process, never the program, which goes on
// reading keys and signals while it waits and ends the process when the user cancels, when
// the delivery gives no word for too long, or on any way out of the program.
struct Watch {
  // No word from the delivery (a stage or progress) for this long fails it with the stage it
  // stood at: "print server localhost:631 does not answer".
  std::chrono::milliseconds patience{30'000};
  // Asked about every 50 ms while the delivery runs; true ends it ("cancelled"). It may end
  // the program through the exit list (a hang-up), which ends the delivery first.
  std::function<bool()> cancelled;
  // Where the delivery's process is ended on every way out of the program.
  ExitList* exits = nullptr;
};

// Runs work in a child process and returns what it returned, or why it did not finish.
// work runs there alone: it may block for ever, and it is killed, never waited for, when the
// watch says so. It must not touch the terminal.
FileStatus run_watched(const std::function<FileStatus(const Progress&)>& work, const Watch& watch);

}  // namespace kr::print
