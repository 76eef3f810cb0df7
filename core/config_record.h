// The configuration record (the COMMENTS record, prefix SNC): everything the tester needs
// for the next run and the status of the last one's results. Record 1 of krconfig.dat,
// with the 200-character comment in krconfig.mem.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/records/record_file.h"
#include "platform/records/record_layout.h"
#include "platform/text/fixed_string.h"

namespace kr::app {

struct SncRecord {
  Str<12> FS_NAME;         // load file in the current directory, "none" when not chosen
  int32_t FS_SIZE = 0;     // its size in bytes
  Str<30> A_DRVPATH;       // From location, ends in "\"
  Str<30> B_DRVPATH;       // To location, "NUL" in Read Only mode
  int32_t RUN_DATE = 0;    // day number of the last run's start
  int32_t ITERATIONS = 0;  // samples a run takes
  int16_t INTERVALS = 0;   // seconds between samples, 0 = continuous
  uint8_t DIRECT_MODE = 0;
  uint8_t RANDOMIZE = 0;
  uint8_t FILL_CACHE = 0;
  uint8_t READ_WRITE = 0;
  int16_t LOWKBS = 0;      // threshold rate, 0 = off
  int16_t THRE_MAX = 0;    // threshold window in samples
  Str<12> RESULTS_NAME;    // "none", "new", "note", "saved", "blank"
  int32_t ACT_ITERS = 0;   // records in the results file when the last run ended
  int16_t CACHE_HITS = 0;  // Multi-File target names, 0 = off
  Str<32> BIT_BUCKET;      // reserved
  Str<42> SAVED_AS;        // name the results were last saved under
  Str<200> COMMENTS;       // the comment memo: 4 lines of 50
};

constexpr uint32_t snc_record_length = 186;
// The record's bytes; the comment is the memo of record 1, not a field.
inline constexpr std::array<records::Field<SncRecord>, 18> snc_layout = {{
    KR_FIELD(SncRecord, FS_NAME, 0),
    KR_FIELD(SncRecord, FS_SIZE, 12),
    KR_FIELD(SncRecord, A_DRVPATH, 16),
    KR_FIELD(SncRecord, B_DRVPATH, 46),
    KR_FIELD(SncRecord, RUN_DATE, 76),
    KR_FIELD(SncRecord, ITERATIONS, 80),
    KR_FIELD(SncRecord, INTERVALS, 84),
    KR_FIELD(SncRecord, DIRECT_MODE, 86),
    KR_FIELD(SncRecord, RANDOMIZE, 87),
    KR_FIELD(SncRecord, FILL_CACHE, 88),
    KR_FIELD(SncRecord, READ_WRITE, 89),
    KR_FIELD(SncRecord, LOWKBS, 90),
    KR_FIELD(SncRecord, THRE_MAX, 92),
    KR_FIELD(SncRecord, RESULTS_NAME, 94),
    KR_FIELD(SncRecord, ACT_ITERS, 106),
    KR_FIELD(SncRecord, CACHE_HITS, 110),
    KR_FIELD(SncRecord, BIT_BUCKET, 112),
    KR_FIELD(SncRecord, SAVED_AS, 144),
}};
constexpr uint32_t comment_length = 200;
RecordFormat snc_format();
// A configuration file that keeps the record's first record_length bytes (the fields that
// fit) and a memo of memo_length characters (0: none).
RecordFormat snc_format(uint32_t record_length, uint32_t memo_length);

// Into f.buffer and f.memo, as far as f's format keeps them.
void encode(const SncRecord& r, RecordFile& f);
SncRecord decode_snc(const RecordFile& f);

// The record as a new configuration file holds it.
void set_defaults(SncRecord& r);

}  // namespace kr::app
