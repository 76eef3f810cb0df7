// The results record (prefix SNO): one sample of a run, both directions. korvalen.dat,
// keyed by RECNO in korvalen.k01.
#pragma once

#include <cstdint>

#include "platform/records/record_file.h"

namespace kr::app {

struct SnoRecord {
  int32_t R_START = 0;  // clock values of the Target-to-Source leg (0 when uni-directional)
  int32_t W_START = 0;  // and of the Source-to-Target leg
  int32_t R_FINISH = 0;
  int32_t W_FINISH = 0;
  double R_HOWLONG = 0;  // seconds
  double W_HOWLONG = 0;
  double R_KBSEC = 0;  // E.T.R., Kbytes per second
  double W_KBSEC = 0;
  int16_t RECNO = 0;  // sample number from 1
};

constexpr uint32_t sno_record_length = 122;
constexpr int16_t max_recno = 32767;
RecordFormat sno_format();

void encode(const SnoRecord& r, RecordFile& f);
SnoRecord decode_sno(const RecordFile& f);

}  // namespace kr::app
