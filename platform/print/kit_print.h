// The kit's print calls. PRNDEV or PRINTFILE chooses where a print goes; PRINTPCL,
// PRINTPS and PRINTSCRN render the graph screen in the paper palette in their language and
// deliver it there: one page a print. The print state is its own plain data beside the
// Kit, so the screen calls stay as they are.
#pragma once

#include <functional>
#include <string>

#include "platform/files/file_status.h"
#include "platform/graphics/kit.h"
#include "platform/print/ports.h"
#include "platform/system/exit_list.h"

namespace kr::gk {

struct PrintJob {
  enum class To { nowhere, port, file } to = To::nowhere;
  std::string port;   // "LPT1" ... "COM2"
  std::string file;   // host path of a print to disk
  std::string title;  // the spooler job's title
  bool ps_set_up = false;
  const print::PortSetting* ports = nullptr;  // KORVALEN_PORTS; unmapped defaults when null
  // A job for a port goes in a process of its own, watched: asked about every 50 ms
  // whether the user cancelled it, and ended on every way out of the program by exits.
  std::function<bool()> cancelled;
  ExitList* exits = nullptr;
};

// kind 0: the parallel ports, LPT1 or LPT2 by number; kind 1: COM1 or COM2.
void PRNDEV(Kit& kit, PrintJob& job, int kind, int number);
// mode 1: print into the file at host_path (the caller maps the DOS name).
void PRINTFILE(Kit& kit, PrintJob& job, int mode, const std::string& host_path);

// PCL raster graphics at the resolution `dpi` (the other numbers are the page setup the
// procedures give; the raster's size fixes the page).
FileStatus PRINTPCL(Kit& kit, PrintJob& job, int mode, int dpi, int ydpi, int margin);
// op 1 sets the page up, op 3 prints it as PostScript.
FileStatus PRINTPS(Kit& kit, PrintJob& job, int op, int a, int b, int c, int d, int e);
// Epson ESC/P bit-image graphics.
FileStatus PRINTSCRN(Kit& kit, PrintJob& job);

// Where a job goes with bytes of its kind; what the print calls use.
FileStatus deliver(const PrintJob& job, const std::string& bytes, bool postscript);

}  // namespace kr::gk
