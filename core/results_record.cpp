#include "core/results_record.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kr::app {

RecordFormat sno_format() {
  return RecordFormat{"SNO", sno_record_length, KeyDef{48, 2}, 0};
}

void encode(const SnoRecord& r, RecordFile& f) {
  std::vector<uint8_t>& b = f.buffer;
  b.assign(sno_record_length, 0);
  le::put_i32(b, 0, r.R_START);
  le::put_i32(b, 4, r.W_START);
  le::put_i32(b, 8, r.R_FINISH);
  le::put_i32(b, 12, r.W_FINISH);
  le::put_f64(b, 16, r.R_HOWLONG);
  le::put_f64(b, 24, r.W_HOWLONG);
  le::put_f64(b, 32, r.R_KBSEC);
  le::put_f64(b, 40, r.W_KBSEC);
  le::put_i16(b, 48, r.RECNO);
  le::put_text(b, 50, 20, "");  // NETSPEC_1 and 2 stay blank, the eight LONGs 0
  le::put_text(b, 70, 20, "");
}

SnoRecord decode_sno(const RecordFile& f) {
  const std::vector<uint8_t>& b = f.buffer;
  if (b.size() >= sno_record_length) return decode_sno(b.data());
  std::array<uint8_t, sno_record_length> whole{};  // a short buffer reads as 0 past its end
  std::copy(b.begin(), b.end(), whole.begin());
  return decode_sno(whole.data());
}

SnoRecord decode_sno(const uint8_t* p) {
  SnoRecord r;
  r.R_START = le::i32(p);
  r.W_START = le::i32(p + 4);
  r.R_FINISH = le::i32(p + 8);
  r.W_FINISH = le::i32(p + 12);
  r.R_HOWLONG = le::f64(p + 16);
  r.W_HOWLONG = le::f64(p + 24);
  r.R_KBSEC = le::f64(p + 32);
  r.W_KBSEC = le::f64(p + 40);
  r.RECNO = le::i16(p + 48);
  return r;
}

}  // namespace kr::app
