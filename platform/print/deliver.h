// Delivering a finished print job: to a CUPS queue, to a serial port, or into a file.
// Each returns what went wrong as a DOS-style status whose text says it plainly.
#pragma once

#include <string>

#include "platform/files/file_status.h"
#include "platform/print/job_process.h"

namespace kr::print {

enum class DocFormat {
  raw,         // already in the printer's language (PCL, ESC/P): the queue passes it on
  postscript,  // the queue may convert it for its printer
};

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

}  // namespace kr::print
