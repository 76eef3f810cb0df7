/*
 * Converts the printer settings between their struct and the 50-byte record, supplies the record
 * for a printer not yet set up, and checks a record against two fixed name lists. encode and
 * decode_krs both go by krs_layout, so a field's place is the same in each direction.
 */
#include "core/printer_settings.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kr::app {
namespace {

constexpr std::array<std::string_view, 5> printers = {"NONE", "HP LaserJet", "PostScript",
                                                      "Epson Graphics", "PCX Image"};
constexpr std::array<std::string_view, 5> ports = {"LPT1:", "LPT2:", "COM1:", "COM2:", "DISK"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view v) {
  return std::ranges::find(names, v) != names.end();
}

}  // namespace

RecordFormat krs_format() {
  return RecordFormat{"KRS", krs_record_length, std::nullopt, 0};
}

void encode(const KrsRecord& r, RecordFile& f) {
  records::encode_fields<KrsRecord>(krs_layout, r, f.buffer, krs_record_length);
}

KrsRecord decode_krs(const RecordFile& f) {
  return records::decode_fields<KrsRecord>(krs_layout, f.buffer);
}

KrsRecord unconfigured_printer() {
  KrsRecord r;
  r.PRINTER = "NONE";
  return r;
}

std::string krs_fault(const KrsRecord& r) {
  if (!listed(printers, r.PRINTER.clipped()))
    return "Unknown printer \"" + std::string(r.PRINTER.clipped()) + "\"";
  if (r.PORT.blank()) return {};  // never chosen: the print says so
  if (!listed(ports, r.PORT.clipped()))
    return "Unknown port \"" + std::string(r.PORT.clipped()) + "\"";
  // Both names are known to be listed here, so only their pairing is left to check: PCX Image with
  // LPT1: is a fault, while PCX Image with a blank port has already passed above.
  if (r.PRINTER == "PCX Image" && !(r.PORT == "DISK")) return "PCX Image needs port DISK";
  return {};
}

}  // namespace kr::app
