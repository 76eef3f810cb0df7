#include "core/config_record.h"

namespace kr::app {

RecordFormat snc_format() {
  return snc_format(snc_record_length, comment_length);
}

RecordFormat snc_format(uint32_t record_length, uint32_t memo_length) {
  return RecordFormat{"SNC", record_length, std::nullopt, memo_length};
}

void encode(const SncRecord& r, RecordFile& f) {
  std::vector<uint8_t>& b = f.buffer;
  b.assign(snc_record_length, 0);
  le::put_text(b, 0, 12, r.FS_NAME.view());
  le::put_i32(b, 12, r.FS_SIZE);
  le::put_text(b, 16, 30, r.A_DRVPATH.view());
  le::put_text(b, 46, 30, r.B_DRVPATH.view());
  le::put_i32(b, 76, r.RUN_DATE);
  le::put_i32(b, 80, r.ITERATIONS);
  le::put_i16(b, 84, r.INTERVALS);
  le::put_u8(b, 86, r.DIRECT_MODE);
  le::put_u8(b, 87, r.RANDOMIZE);
  le::put_u8(b, 88, r.FILL_CACHE);
  le::put_u8(b, 89, r.READ_WRITE);
  le::put_i16(b, 90, r.LOWKBS);
  le::put_i16(b, 92, r.THRE_MAX);
  le::put_text(b, 94, 12, r.RESULTS_NAME.view());
  le::put_i32(b, 106, r.ACT_ITERS);
  le::put_i16(b, 110, r.CACHE_HITS);
  le::put_text(b, 112, 32, r.BIT_BUCKET.view());
  le::put_text(b, 144, 42, r.SAVED_AS.view());
  // A file that keeps only the first fields gets only those.
  b.resize(f.format().record_length, 0);
  f.memo = f.format().memo_length > 0 ? r.COMMENTS.str() : std::string();
}

SncRecord decode_snc(const RecordFile& f) {
  std::vector<uint8_t> b = f.buffer;
  // The texts a shorter record does not keep read as blank.
  b.resize(snc_record_length, ' ');
  SncRecord r;
  r.FS_NAME = le::text(b, 0, 12);
  r.FS_SIZE = le::i32(b, 12);
  r.A_DRVPATH = le::text(b, 16, 30);
  r.B_DRVPATH = le::text(b, 46, 30);
  r.RUN_DATE = le::i32(b, 76);
  r.ITERATIONS = le::i32(b, 80);
  r.INTERVALS = le::i16(b, 84);
  r.DIRECT_MODE = le::u8(b, 86);
  r.RANDOMIZE = le::u8(b, 87);
  r.FILL_CACHE = le::u8(b, 88);
  r.READ_WRITE = le::u8(b, 89);
  r.LOWKBS = le::i16(b, 90);
  r.THRE_MAX = le::i16(b, 92);
  r.RESULTS_NAME = le::text(b, 94, 12);
  r.ACT_ITERS = le::i32(b, 106);
  r.CACHE_HITS = le::i16(b, 110);
  r.BIT_BUCKET = le::text(b, 112, 32);
  r.SAVED_AS = le::text(b, 144, 42);
  r.COMMENTS = f.memo;
  return r;
}

void set_defaults(SncRecord& r) {
  r.COMMENTS = "";
  r.FS_NAME = "none";
  r.FS_SIZE = 0;
  r.A_DRVPATH = "";
  r.B_DRVPATH = "";
  r.RUN_DATE = 0;
  r.ITERATIONS = 0;
  r.INTERVALS = 0;
  r.RESULTS_NAME = "none";
  r.CACHE_HITS = 0;
  r.BIT_BUCKET = std::string(32, '0');
  r.SAVED_AS = "New";
  r.DIRECT_MODE = 0;
  r.RANDOMIZE = 0;
  r.FILL_CACHE = 0;
  r.READ_WRITE = 1;
  r.LOWKBS = 0;
  r.THRE_MAX = 0;
}

}  // namespace kr::app
