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

void KRSETUP(PrinterSetup& s);
void MAIN(PrinterSetup& s);
void G_OPENFILES(PrinterSetup& s);
void SHOW_CONFIG(PrinterSetup& s);
void PRINTERSELEC(PrinterSetup& s);
void PORTSELECT(PrinterSetup& s);
void GETDISK(PrinterSetup& s);

// Writes the record buffer back as record 1; the stop box on an error.
void write_settings(PrinterSetup& s);

}  // namespace kr::app::krsetup
