// The results record (prefix SNO): one sample of a run, both directions. korvalen.dat,
// keyed by RECNO in korvalen.k01.
#pragma once

#include <cstdint>
#include <span>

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
// The record whose sno_record_length bytes start at p.
SnoRecord decode_sno(const uint8_t* p);

// Every record of the file in physical order, decoded where it was read, handed to each,
// which returns false to stop. False when a read failed (the file's error says why).
template <class Each>
bool for_each_sno(RecordFile& f, Each each) {
  const size_t len = f.format().record_length;
  if (len < sno_record_length) return false;  // not a results file
  for (int64_t n = 1;;) {
    const std::span<const uint8_t> block = f.records_from(n);
    if (block.empty()) return f.error() == err::record_not_available;
    for (size_t at = 0; at + len <= block.size(); at += len)
      if (!each(decode_sno(block.data() + at))) return true;
    n += static_cast<int64_t>(block.size() / len);
  }
}

}  // namespace kr::app
