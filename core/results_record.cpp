/*
 * Describes the results file to the record library and converts samples to and from its records.
 */
#include "core/results_record.h"

namespace kr::app {

// KeyDef{48, 2} matches RECNO's offset and size in sno_layout; change them together.
RecordFormat sno_format() {
  return RecordFormat{"SNO", sno_record_length, KeyDef{48, 2}, 0};
}

void encode(const SnoRecord& r, RecordFile& f) {
  records::encode_fields<SnoRecord>(sno_layout, r, f.buffer, sno_record_length);
}

SnoRecord decode_sno(const RecordFile& f) {
  return records::decode_fields<SnoRecord>(sno_layout, f.buffer);
}

SnoRecord decode_sno(const uint8_t* p) {
  return records::decode_fields<sno_layout>(p, sno_record_length);
}

}  // namespace kr::app
