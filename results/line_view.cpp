/*
 * Turns the events of a run into one CSV or JSON line a sample, with a closing account of the
 * whole run. A copy reported through copied fills the outbound or return note, show dates it and
 * updates the progress line, and kept joins the notes to the stored record, writes the line and
 * resets the notes for the next sample. open has to come first, because the direction it reads
 * decides the columns and it registers the exit guard that runs tell_end. The running totals
 * gathered in kept are what the JSON summary is computed from at the end.
 */
#include "results/line_view.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/variant.h"
#include "platform/clock/calendar.h"
#include "platform/text/json_text.h"
#include "platform/text/number_format.h"
#include "platform/text/utf8.h"

namespace kr::app {

namespace {

constexpr const char* summary_exit = "run summary";

std::string two(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// H:MM:SS.
std::string duration_text(int64_t seconds) {
  // An end time already past gives a negative number, shown as 0:00:00. Hours are not wrapped into
  // days: 3725 gives 1:02:05 and 90000 gives 25:00:00.
  seconds = std::max<int64_t>(seconds, 0);
  return std::to_string(seconds / 3600) + ":" + two(static_cast<int>(seconds / 60 % 60)) + ":" +
         two(static_cast<int>(seconds % 60));
}

// The value at fraction p of the sorted values, between neighbours where it falls between.
double percentile(const std::vector<double>& sorted, double p) {
  // The vector must not be empty, since size() - 1 would wrap around; summarise returns before
  // calling here without rates. For 10, 20, 30, 40 and p = 0.95 the position is 2.85, so the
  // result is 30 + 10 * 0.85 = 38.5.
  const double at = p * static_cast<double>(sorted.size() - 1);
  const size_t below = static_cast<size_t>(std::floor(at));
  // With a single value, the neighbour above would lie past the end; it is held at the last
  // element.
  const size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

// A number for a CSV cell: the shortest digits that read back as it; nothing for no number.
std::string csv_number(double v) {
  return std::isfinite(v) ? json_number(v) : std::string();
}

const char* direction_word(bool bi) {
  return bi ? "bi-directional" : "uni-directional";
}

}  // namespace

// The two vectors run in parallel, one entry a leg, which count keeps true by pushing to both or
// to neither. For a load of 1048576 bytes copied in 1 s and in 3 s, mean is 1024 / 2 = 512, while
// mean_of_rates is (1024 + 341.33) / 2 = 682.67.
RateSummary summarise(const std::vector<double>& seconds, const std::vector<double>& rates,
                      int32_t load_size) {
  RateSummary s;
  s.legs = static_cast<int64_t>(rates.size());
  // Without legs all figures stay 0; going on would divide by zero and read the ends of an empty
  // vector.
  if (rates.empty()) return s;
  double sum = 0;
  for (double v : seconds) sum += v;
  const double mean_seconds = sum / static_cast<double>(seconds.size());
  s.mean = mean_seconds != 0 ? load_size / 1024.0 / mean_seconds : 0;
  double rate_sum = 0;
  for (double r : rates) rate_sum += r;
  s.mean_of_rates = rate_sum / static_cast<double>(rates.size());
  double squares = 0;
  for (double r : rates) squares += (r - s.mean_of_rates) * (r - s.mean_of_rates);
  // Divides by the number of rates, not by one less: rates of 10 and 20 have a deviation of 5.
  s.deviation = std::sqrt(squares / static_cast<double>(rates.size()));
  std::vector<double> sorted = rates;
  std::sort(sorted.begin(), sorted.end());
  s.least = sorted.front();
  s.largest = sorted.back();
  s.median = percentile(sorted, 0.5);
  s.p5 = percentile(sorted, 0.05);
  s.p95 = percentile(sorted, 0.95);
  return s;
}

LineView::LineView(Tester& t, LineFormat format, LineOut& out, Progress progress)
    : t_(t), format_(format), out_(out), progress_(std::move(progress)) {}

// The cause of a failed write is read from errno, so a LineOut that returns false must leave errno
// set, and nothing that could change it may come before the test.
void LineView::put(const std::string& line) {
  if (out_.write(line + "\n")) return;
  completed_ = false;
  // A reader that went away (| head) has all it wanted: the run ends the orderly way, and
  // without a word, as a pipe's writer does.
  if (errno == EPIPE) t_.p.exits().quit(0);
  t_.p.con.tell("cannot write the samples to the output: " + std::string(std::strerror(errno)));
  t_.p.exits().quit(1);
}

// The offset is asked for the day and time being written, not for the present moment, so times on
// either side of a clock change can carry different offsets.
std::string LineView::time_of(int32_t day, int32_t clock_value) const {
  return iso_time_with_offset(day, clock_value, t_.p.clock().utc_offset(day, clock_value));
}

// The header goes out before the guard exists, so a failure to write it ends the run without a
// summary.
void LineView::open() {
  bi_ = t_.g.cur_direct_mode == 1;
  if (format_ == LineFormat::csv) put(csv_header());
  // Told on every way out once the samples began: the samples taken are worth a summary
  // even when a signal ends the run.
  summary_.emplace(t_.p.exits(), summary_exit, [this] { tell_end(); });
}

// Writes straight to out_ rather than through put, which would ask for another exit while one is
// already under way.
void LineView::tell_end() {
  if (progress_) progress_("");
  // What is stored is what the results file holds on disk once the last write was tried.
  int64_t stored = samples_;
  std::string why;
  if (t_.variant.run_log == RunLog::results_file) {
    // The flush comes before held() is read, so that records it manages to write count as stored.
    // With 10 samples, 10 records and 3 still held, stored is 7 and samples 8 to 10 are reported.
    if (!t_.results.flush()) why = t_.results.error_text();
    stored = std::min(samples_, t_.results.records() - t_.results.held());
  }
  // On the way out nothing more can be done about an output that fails.
  if (format_ == LineFormat::json) {
    (void)out_.write(json_summary(stored, why) + "\n");
  } else if (stored < samples_) {
    (void)out_.write("# samples " + std::to_string(stored + 1) + " to " + std::to_string(samples_) +
                     " not stored: " + (why.empty() ? std::string("error") : why) + "\n");
  }
}

// The first copy since the last kept is the outbound leg, the next one the return leg. A failed
// copy is marked taken as well, so a failed outbound leg still moves the next copy to the return
// note.
void LineView::copied(std::string_view from, std::string_view to, const FileStatus& outcome) {
  current_ = out_leg_.taken ? &back_leg_ : &out_leg_;
  LegNote& n = *current_;
  n.taken = true;
  n.from = utf8_from_cp437(from);
  n.to = utf8_from_cp437(to);
  n.failed = !outcome.ok();
  n.error = outcome.text;
}

// Needs a preceding copied, which sets current_. The number is samples_ + 1 because kept has not
// yet counted this sample.
void LineView::failed(Console& con, std::string_view) {
  const LegNote& n = *current_;
  con.tell("sample " + digits(samples_ + 1) + ": " + n.from + " to " + n.to + ": " +
           (n.error.empty() ? std::string("the copy failed") : n.error));
}

void LineView::show(std::string_view, const LegFigures& f, int32_t sample) {
  LegNote& n = *current_;
  n.finish_day = t_.p.clock().today();
  // A finish earlier on the clock than the start means the leg crossed midnight: 23:59:58 to
  // 00:00:03 starts the day before. This holds for legs shorter than a day.
  n.start_day = f.finish < f.start ? n.finish_day - 1 : n.finish_day;
  // One infinite or NaN duration would spoil the sum, and with it the time left, for the rest of
  // the run.
  if (std::isfinite(f.seconds)) copy_seconds_ += f.seconds;
  show_progress(f, sample);
}

// Bytes depend on the copy's outcome, the figures on leg_counts, so a successful copy whose timing
// does not count still adds its bytes.
void LineView::count(Legs& legs, const LegNote& n, double seconds, double rate) {
  if (n.taken && !n.failed) legs.bytes += t_.SNC.FS_SIZE;
  if (!leg_counts(seconds, rate)) return;
  legs.seconds.push_back(seconds);
  legs.rates.push_back(rate);
}

void LineView::kept(const SnoRecord& r) {
  samples_ += 1;
  // A sample with both legs failed counts once. In a two-way run, a return leg that was never
  // copied makes the sample a failed one too.
  const bool failed = out_leg_.failed || (bi_ && back_leg_.failed_or_missing());
  if (failed) failed_samples_ += 1;
  count(out_legs_, out_leg_, r.W_HOWLONG, r.W_KBSEC);
  if (bi_) count(back_legs_, back_leg_, r.R_HOWLONG, r.R_KBSEC);
  if (out_leg_.taken) {
    if (first_start_.empty()) first_start_ = time_of(out_leg_.start_day, r.W_START);
    last_finish_ = time_of(out_leg_.finish_day, r.W_FINISH);
  }
  // Comes after the outbound leg so that the later finish is the one that remains.
  if (bi_ && back_leg_.taken) last_finish_ = time_of(back_leg_.finish_day, r.R_FINISH);
  put(format_ == LineFormat::csv ? csv_line(r) : json_sample(r));
  // Cleared after the line is written, which reads the notes. Left as they were, they would make
  // the next sample's outbound copy land in the return note.
  out_leg_ = LegNote{};
  back_leg_ = LegNote{};
  current_ = nullptr;
}

// The flag is set before the guard runs, because the summary reports it; on other ways out it is
// still false.
void LineView::close() {
  completed_ = true;
  // The summary's way out clears the progress line first; a view never opened clears it here.
  if (summary_)
    summary_->run();
  else if (progress_)
    progress_("");
}

// Column order must match csv_line: 8 columns one way, 14 with the return leg.
std::string LineView::csv_header() const {
  std::string h = "record,start,finish,seconds,kbytes_per_second,bytes,failed,direction";
  if (bi_)
    h += ",return_start,return_finish,return_seconds,return_kbytes_per_second,return_bytes,"
         "return_failed";
  return h;
}

std::string LineView::csv_line(const SnoRecord& r) const {
  // Yields six cells whatever happened, blank where there is no value, so later columns never
  // shift. The direction follows the outbound cells, ahead of the return leg's.
  auto leg = [&](const LegNote& n, int32_t start, int32_t finish, double seconds, double etr) {
    const bool failed = n.failed_or_missing();
    return (n.taken ? time_of(n.start_day, start) : "") + "," +
           (n.taken ? time_of(n.finish_day, finish) : "") + "," +
           (std::isfinite(seconds) ? fixed_digits(seconds, 9) : "") + "," + csv_number(etr) + "," +
           (failed ? "0" : digits(t_.SNC.FS_SIZE)) + "," + (failed ? "1" : "0");
  };
  std::string line = digits(r.RECNO) + "," +
                     leg(out_leg_, r.W_START, r.W_FINISH, r.W_HOWLONG, r.W_KBSEC) + "," +
                     direction_word(bi_);
  if (bi_) line += "," + leg(back_leg_, r.R_START, r.R_FINISH, r.R_HOWLONG, r.R_KBSEC);
  return line;
}

std::string LineView::json_leg(const LegNote& n, int32_t start, int32_t finish, double seconds,
                               double etr) const {
  JsonObject o;
  // For a leg never copied, start and finish are left out altogether. The members below are always
  // added, so the object is never empty, which the joining in json_sample relies on.
  if (n.taken)
    o.add("start", time_of(n.start_day, start)).add("finish", time_of(n.finish_day, finish));
  const bool failed = n.failed_or_missing();
  o.add("seconds", seconds)
      .add("kbytes_per_second", etr)
      .add("bytes", failed ? int64_t{0} : int64_t{t_.SNC.FS_SIZE})
      .add("file", n.from)
      .add("to", n.to)
      .add("failed", failed);
  return o.text();
}

std::string LineView::json_sample(const SnoRecord& r) const {
  // The leg's members follow the sample's own; the return leg is an object of the same
  // members, as the summary's is.
  const std::string out = json_leg(out_leg_, r.W_START, r.W_FINISH, r.W_HOWLONG, r.W_KBSEC);
  JsonObject o;
  o.add("type", "sample")
      .add("schema", line_schema)
      .add("record", int64_t{r.RECNO})
      .add("direction", direction_word(bi_));
  std::string text = o.text();
  // Joins two objects by dropping the closing brace of the first and the opening brace of the
  // second: {"a":1} and {"b":2} become {"a":1,"b":2}. Both need at least one member, or a stray
  // comma would result.
  text.pop_back();
  text += "," + out.substr(1);
  if (!bi_) return text;
  text.pop_back();
  return text +
         ",\"return\":" + json_leg(back_leg_, r.R_START, r.R_FINISH, r.R_HOWLONG, r.R_KBSEC) + "}";
}

std::string LineView::json_figures(const Legs& legs) const {
  const RateSummary w = summarise(legs.seconds, legs.rates, t_.SNC.FS_SIZE);
  JsonObject o;
  o.add("legs", w.legs)
      .add("mean", w.mean)
      .add("mean_of_rates", w.mean_of_rates)
      .add("standard_deviation", w.deviation)
      .add("median", w.median)
      .add("p5", w.p5)
      .add("p95", w.p95)
      .add("minimum", w.least)
      .add("maximum", w.largest)
      .add("bytes", legs.bytes);
  return o.text();
}

std::string LineView::json_setup() const {
  const SncRecord& c = t_.SNC;
  JsonObject o;
  o.add("size_bytes", int64_t{c.FS_SIZE})
      .add("from", utf8_from_cp437(c.A_DRVPATH.clipped()))
      .add("to", utf8_from_cp437(c.B_DRVPATH.clipped()))
      .add("direction", direction_word(bi_))
      .add("read_only", c.READ_WRITE == 0)
      .add("multi_file", int64_t{c.FILL_CACHE != 0 ? c.CACHE_HITS : 0})
      .add("frequency_seconds", int64_t{c.INTERVALS})
      .add("variable", c.RANDOMIZE != 0)
      .add("block_bytes", int64_t{t_.g.cur_block_size});
  return o.text();
}

std::string LineView::json_summary(int64_t stored, const std::string& why) const {
  // The return leg's figures are an object of the same members as the outbound's, as in a
  // sample.
  const std::string out = json_figures(out_legs_);
  JsonObject o;
  o.add("type", "summary")
      .add("schema", line_schema)
      .add("samples", samples_)
      .add("failed", failed_samples_);
  std::string text = o.text();
  text.pop_back();
  text += "," + out.substr(1);
  // The brace is dropped again because more members follow; the one that finally closes the
  // summary comes from rest.
  text.pop_back();
  if (bi_) text += ",\"return\":" + json_figures(back_legs_);
  JsonObject rest;
  // Both are absent when no leg was ever taken; first_start_ being set implies that last_finish_
  // is.
  if (!first_start_.empty()) rest.add("start", first_start_).add("finish", last_finish_);
  rest.add_json("setup", json_setup())
      .add("completed", completed_)
      .add("threshold_fired", t_.local.notified);
  if (stored < samples_) {
    JsonObject lost;
    lost.add("first", stored + 1).add("last", samples_).add("error", why.empty() ? "error" : why);
    rest.add("stored", stored).add_json("not_stored", lost.text());
  }
  return text + "," + rest.text().substr(1);
}

void LineView::show_progress(const LegFigures& f, int32_t sample) {
  if (!progress_) return;
  Clock& c = t_.p.clock();
  std::string line = "sample " + digits(sample);
  int64_t left = -1;
  if (t_.g.end_time != 0) {
    line += " until " + format_time(t_.g.end_time);
    // The day difference makes up for a clock that restarts at midnight. At 23:50 with an end at
    // 00:10 tomorrow: 86400 + (60000 - 8580000) / 100 = 1200 seconds.
    left = (int64_t{t_.g.end_date} - c.today()) * 86'400 + (t_.g.end_time - c.clock_value()) / 100;
  } else {
    line += " of " + digits(t_.SNC.ITERATIONS);
    // Each sample still to come waits its interval after the one before, then copies for
    // about as long as the samples so far did.
    const double copying = copy_seconds_ / std::max(sample, 1);
    // At sample 4 of 10, with 8 s of copying so far and an interval of 3 s: 6 * (3 + 2) = 30
    // seconds left.
    left = static_cast<int64_t>(static_cast<double>(t_.SNC.ITERATIONS - sample) *
                                (t_.SNC.INTERVALS + copying));
  }
  line += ", E.T.R. " + fixed_digits(f.etr, 2) + " KB/s";
  if (f.failed) line += " (failed)";
  line += ", " + duration_text(left) + " left";
  progress_(line);
}

}  // namespace kr::app
