// Delivering a finished print job: to a CUPS queue, to a serial port, or into a file.
// Each returns what went wrong as a DOS-style status whose text says it plainly.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/files/file_status.h"
#include "platform/system/exit_list.h"

namespace kr::print {

enum class DocFormat {
  raw,         // already in the printer's language (PCL, ESC/P): the queue passes it on
  postscript,  // the queue may convert it for its printer
};

// What a delivery says as it goes: where it stands ("print server localhost:631"), said
// again each time it gets on, so that whoever waits for it knows it still moves.
using Progress = std::function<void(const std::string& stage)>;

// A job on a queue ("" the spooler's default destination), titled, through the CUPS client
// library named `library`, loaded here (dlopen) in the process that calls this. A library
// that cannot be loaded, or no scheduler to talk to, fails the job saying so.
FileStatus send_to_spooler(const std::string& library, const std::string& queue,
                           const std::string& bytes, DocFormat format, const std::string& title,
                           const Progress& progress = {});

// The bytes written to a serial device: opened without becoming the controlling terminal
// and without waiting for a modem line, modem lines ignored (CLOCAL), output processing
// off so no LF becomes CR LF inside a raster. A port that takes nothing for 10 seconds
// fails the job.
FileStatus send_to_serial(const std::string& device, const std::string& bytes,
                          const Progress& progress = {});

// The bytes as the file at host_path, replacing it whole (written beside and renamed, a
// replaced file keeping its permissions); an existing name that is not a plain file (a
// device, a FIFO, a directory) is refused.
FileStatus write_print_file(const std::string& host_path, const std::string& bytes);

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
