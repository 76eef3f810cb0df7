#include "run/run_log.h"

#include "core/results_record.h"
#include "core/variant.h"

namespace kr::app {

namespace {
bool keeps_results(const Tester& t) {
  return t.variant.run_log == RunLog::results_file;
}

// Whether the records held are written now, at the end of a sample: before a wait always;
// in a Continuous run when waiting for the end of the next sample, taken to last as long as
// this one, would keep the oldest in memory for a second or more.
bool write_due(Tester& t) {
  const int64_t now = t.p.clock().monotonic_ns();
  const int64_t sample_ns = now - t.local.log_sample_end_ns;
  t.local.log_sample_end_ns = now;
  if (t.results.held() <= 1) t.local.log_held_since_ns = now;
  if (t.SNC.INTERVALS != 0) return true;
  return now - t.local.log_held_since_ns + sample_ns >= log_hold_ns;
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
  t.local.log_sample_end_ns = t.local.log_held_since_ns = t.p.clock().monotonic_ns();
  t.local.log_unwritten_told = false;
  // A Ctrl-Break box may stand for long; what the run holds is on disk while it does.
  t.p.con.set_before_box([&t] { t.results.sync(); });
  return true;
}

void log_sample(Tester& t, int32_t sample) {
  t.local.samples_counted += 1;
  if (!keeps_results(t)) return;
  t.SNO.RECNO = static_cast<int16_t>(sample);
  encode(t.SNO, t.results);
  t.results.add();
  if (write_due(t)) write_log(t);
}

int64_t samples_logged(Tester& t) {
  // Records a full disk kept in memory are not stored: the count is of those on disk.
  return keeps_results(t) ? t.results.records() - t.results.held() : t.local.samples_counted;
}

bool flush_log(Tester& t) {
  return !keeps_results(t) || t.results.flush();
}

void write_log(Tester& t) {
  // Stored for good here, between samples: left to the kernel, the file system would store
  // them during a later copy, whose time it would lengthen.
  if (!keeps_results(t) || t.results.sync()) {
    t.local.log_unwritten_told = false;
    return;
  }
  // A disk that stays full is told once, not at every sample.
  if (t.local.log_unwritten_told) return;
  t.local.log_unwritten_told = true;
  t.p.con.stop_box("Cannot write korvalen - Error: " + t.results.error_text());
}

void end_log(Tester& t) {
  t.p.con.set_before_box(nullptr);
  if (keeps_results(t)) t.results.set_buffered(false);
}

void empty_log(Tester& t) {
  if (keeps_results(t) && !t.results.create()) t.p.con.stop_box(t.results.error_text());
}

}  // namespace kr::app
