// krsetup: the printer setup program. One main menu (Printer, Port, Exit) over the
// settings record of KRSETUP.DAT in the current directory; every completed choice is
// written at once. It takes none of the tester's locks: the tester reads the file at each
// opening of its graph view.
#pragma once

#include <string>

#include "core/printer_settings.h"
#include "platform/console/console.h"
#include "platform/records/record_file.h"

namespace kr::app::krsetup {

struct PrinterSetup {
  PrinterSetup(Console& console, const std::string& dir);
  Console& con;
  RecordFile file;         // KRSETUP.DAT
  KrsRecord KRS;           // the record buffer
  std::string last_entry;  // what the file-name window held last, in this run
};

// The program: MAIN, and its end when MAIN returns.
void KRSETUP(PrinterSetup& s);
// Start-up and the main menu of Printer, Port and Exit.
void MAIN(PrinterSetup& s);
// Opens KRSETUP.DAT, recovering or creating it with the printer "NONE".
void G_OPENFILES(PrinterSetup& s);
// krsetup's own panel: the printer and the port (or the file) the record holds.
void SHOW_CONFIG(PrinterSetup& s);
// Printer: the pull-down of printer types.
void PRINTERSELEC(PrinterSetup& s);
// Port: the pull-down of LPT1:, LPT2:, COM1:, COM2: and DISK.
void PORTSELECT(PrinterSetup& s);
// DISK (and PCX Image): the window of the drive, path and name of the output file.
void GETDISK(PrinterSetup& s);

// Writes the record buffer back as record 1; the stop box on an error.
void write_settings(PrinterSetup& s);

}  // namespace kr::app::krsetup
