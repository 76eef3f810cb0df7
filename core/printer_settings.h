// The printer settings (prefix KRS): record 1 of KRSETUP.DAT, written by krsetup and read
// by the tester's graph view when it prints. Both programs go through this one definition.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/records/record_file.h"
#include "platform/records/record_layout.h"
#include "platform/text/fixed_string.h"

namespace kr::app {

struct KrsRecord {
  Str<15> PRINTER;  // "NONE", "HP LaserJet", "PostScript", "Epson Graphics", "PCX Image"
  Str<5> PORT;      // "LPT1:", "LPT2:", "COM1:", "COM2:", "DISK"; blank when never set
  Str<30> IFDISK;   // with port "DISK": drive, path and name of the output file
};

constexpr uint32_t krs_record_length = 50;
inline constexpr std::array<records::Field<KrsRecord>, 3> krs_layout = {{
    KR_FIELD(KrsRecord, PRINTER, 0),
    KR_FIELD(KrsRecord, PORT, 15),
    KR_FIELD(KrsRecord, IFDISK, 20),
}};
inline constexpr const char* krs_file_name = "KRSETUP.DAT";
RecordFormat krs_format();

void encode(const KrsRecord& r, RecordFile& f);
KrsRecord decode_krs(const RecordFile& f);

// The settings as a new file holds them: printer "NONE", no port.
KrsRecord unconfigured_printer();

// Empty when the record names a printer and a port of the lists (or no port yet); else
// what is wrong, for a file edited by hand.
std::string krs_fault(const KrsRecord& r);

}  // namespace kr::app
