/*
 * Makes each record from its number alone, so two calls with the same n agree, and appends records
 * 1 to 32,767 to a new buffered record file.
 */
#include "bench/full_results.h"

#include "core/results_record.h"
#include "platform/records/record_file.h"

namespace kr::bench {

app::SnoRecord full_record(int n) {
  app::SnoRecord r;
  r.RECNO = static_cast<int16_t>(n);
  r.W_START = 3'600'000 + 300 * n;
  r.W_FINISH = r.W_START + 50 + n % 7;
  r.W_HOWLONG = 0.5 + (n % 7) / 100.0;
  // The rate follows from the duration: n = 7 gives 0.5 and so 128.
  r.W_KBSEC = 64.0 / r.W_HOWLONG;
  r.R_START = r.W_FINISH + 1;
  r.R_FINISH = r.R_START + 60 + n % 5;
  r.R_HOWLONG = 0.6 + (n % 5) / 100.0;
  r.R_KBSEC = 64.0 / r.R_HOWLONG;
  return r;
}

bool write_full_results(const std::string& dir) {
  RecordFile f(dir + "/korvalen.dat", app::sno_format());
  if (!f.create()) return false;
  f.set_buffered(true);
  for (int n = 1; n <= full_set; ++n) {
    app::encode(full_record(n), f);
    if (!f.add()) return false;
  }
  f.set_buffered(false);
  const bool ok = f.flush();
  // Closes after a failed flush too.
  f.close();
  return ok && f.error() == 0;
}

}  // namespace kr::bench
