#include "core/config_record.h"

namespace kr::app {

RecordFormat snc_format() {
  return snc_format(snc_record_length, comment_length);
}

RecordFormat snc_format(uint32_t record_length, uint32_t memo_length) {
  return RecordFormat{"SNC", record_length, std::nullopt, memo_length};
}

void encode(const SncRecord& r, RecordFile& f) {
  // A file that keeps only the first fields gets only those.
  records::encode_fields<SncRecord>(snc_layout, r, f.buffer, f.format().record_length);
  f.memo = f.format().memo_length > 0 ? r.COMMENTS.str() : std::string();
}

SncRecord decode_snc(const RecordFile& f) {
  // The texts a shorter record does not keep read as blank.
  SncRecord r = records::decode_fields<SncRecord>(snc_layout, f.buffer);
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
