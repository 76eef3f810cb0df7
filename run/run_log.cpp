#include "run/run_log.h"

#include "core/results_record.h"
#include "core/variant.h"

namespace kr::app {

namespace {
bool keeps_results(const Tester& t) {
  return t.variant.run_log == RunLog::results_file;
}
}  // namespace

bool begin_log(Tester& t) {
  t.local.samples_counted = 0;
  if (!keeps_results(t)) return true;
  // Samples that cannot be stored are not taken: a run that went on would show the
  // previous run's records as its own.
  if (!t.results.create()) {
    t.p.con.stop_box("Cannot open korvalen - Error: " + t.results.error_text());
    return false;
  }
  t.SNO = SnoRecord{};
  t.results.clear_buffer();
  t.results.set_buffered(true);
  return true;
}

void log_sample(Tester& t, int32_t sample) {
  t.local.samples_counted += 1;
  if (!keeps_results(t)) return;
  t.SNO.RECNO = static_cast<int16_t>(sample);
  encode(t.SNO, t.results);
  t.results.add();
}

int64_t samples_logged(Tester& t) {
  return keeps_results(t) ? t.results.records() : t.local.samples_counted;
}

bool flush_log(Tester& t) {
  return !keeps_results(t) || t.results.flush();
}

void end_log(Tester& t) {
  if (keeps_results(t)) t.results.set_buffered(false);
}

void empty_log(Tester& t) {
  if (keeps_results(t) && !t.results.create()) t.p.con.stop_box(t.results.error_text());
}

}  // namespace kr::app
