// The results record (prefix SNO): one sample of a run, both directions. korvalen.dat,
// keyed by RECNO in korvalen.k01.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include <array>

#include "platform/records/record_file.h"
#include "platform/records/record_layout.h"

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
using records::FieldType;
inline constexpr std::array<records::Field<SnoRecord>, 12> sno_layout = {{
    KR_FIELD(SnoRecord, R_START, 0),
    KR_FIELD(SnoRecord, W_START, 4),
    KR_FIELD(SnoRecord, R_FINISH, 8),
    KR_FIELD(SnoRecord, W_FINISH, 12),
    KR_FIELD(SnoRecord, R_HOWLONG, 16),
    KR_FIELD(SnoRecord, W_HOWLONG, 24),
    KR_FIELD(SnoRecord, R_KBSEC, 32),
    KR_FIELD(SnoRecord, W_KBSEC, 40),
    KR_FIELD(SnoRecord, RECNO, 48),  // the key
    records::reserved<SnoRecord>("NETSPEC_1", 50, FieldType::STRING, 20),
    records::reserved<SnoRecord>("NETSPEC_2", 70, FieldType::STRING, 20),
    records::reserved<SnoRecord>("NETSPEC_3 ... NETSPEC_10", 90, FieldType::LONG, 4, 8),
}};
constexpr int16_t max_recno = 32767;
RecordFormat sno_format();

void encode(const SnoRecord& r, RecordFile& f);
SnoRecord decode_sno(const RecordFile& f);
// The record whose sno_record_length bytes start at p.
SnoRecord decode_sno(const uint8_t* p);

// Whether a leg counts in a run's averages: it moved the file and its figures are numbers.
// A failed leg (E.T.R. 0) and a damaged record's NaN or infinity count for nothing.
inline bool leg_counts(double seconds, double rate) {
  return rate != 0 && std::isfinite(seconds) && std::isfinite(rate);
}

// The fields the averages take, both legs' seconds and rates, for a pass that needs no more.
inline constexpr std::array<records::Field<SnoRecord>, 4> sno_legs_layout = {
    {sno_layout[4], sno_layout[5], sno_layout[6], sno_layout[7]}};

// Every record of the file in physical order, decoded where it was read (the fields of
// Layout), handed to each, which returns false to stop. False when a read failed (the
// file's error says why).
template <const auto& Layout = sno_layout, class Each>
bool for_each_sno(RecordFile& f, Each each) {
  const size_t len = f.format().record_length;
  if (len < sno_record_length) return false;  // not a results file
  for (int64_t n = 1;;) {
    const std::span<const uint8_t> block = f.records_from(n);
    if (block.empty()) return f.error() == err::record_not_available;
    for (size_t at = 0; at + len <= block.size(); at += len)
      if (!each(records::decode_fields<Layout>(block.data() + at, sno_record_length))) return true;
    n += static_cast<int64_t>(block.size() / len);
  }
}

}  // namespace kr::app
