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
#include "results/export.h"

namespace kr::app {

namespace {

constexpr const char* summary_exit = "run summary";

std::string two(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// H:MM:SS.
std::string duration_text(int64_t seconds) {
  seconds = std::max<int64_t>(seconds, 0);
  return std::to_string(seconds / 3600) + ":" + two(static_cast<int>(seconds / 60 % 60)) + ":" +
         two(static_cast<int>(seconds % 60));
}

}  // namespace

RateSummary summarise(const std::vector<double>& seconds, const std::vector<double>& rates,
                      int32_t load_size) {
  RateSummary s;
  s.legs = static_cast<int64_t>(rates.size());
  if (rates.empty()) return s;
  double sum = 0;
  for (double v : seconds) sum += v;
  const double mean_seconds = sum / static_cast<double>(seconds.size());
  s.mean = mean_seconds != 0 ? load_size / 1024.0 / mean_seconds : 0;
  double rate_sum = 0;
  for (double r : rates) rate_sum += r;
  const double rate_mean = rate_sum / static_cast<double>(rates.size());
  double squares = 0;
  for (double r : rates) squares += (r - rate_mean) * (r - rate_mean);
  s.deviation = std::sqrt(squares / static_cast<double>(rates.size()));
  s.least = *std::min_element(rates.begin(), rates.end());
  s.largest = *std::max_element(rates.begin(), rates.end());
  return s;
}

LineView::LineView(Tester& t, LineFormat format, LineOut& out, Progress progress)
    : t_(t), format_(format), out_(out), progress_(std::move(progress)) {}

void LineView::put(const std::string& line) {
  if (out_.write(line + "\n")) return;
  // A reader that went away: the run has nobody left to tell its samples to.
  completed_ = false;
  t_.p.con.tell("cannot write the samples to the output: " + std::string(std::strerror(errno)));
  t_.p.exits().quit(1);
}

void LineView::open() {
  bi_ = t_.g.cur_direct_mode == 1;
  began_ns_ = t_.p.clock().monotonic_ns();
  if (format_ == LineFormat::csv) put(export_header(t_.SNC, 0, bi_).back());
  // Told on every way out once the samples began: the samples taken are worth a summary
  // even when a signal ends the run.
  summary_.emplace(t_.p.exits(), summary_exit, [this] { tell_end(); });
}

void LineView::tell_end() {
  if (progress_) progress_("");
  // What is stored is what the results file holds on disk once the last write was tried.
  int64_t stored = samples_;
  std::string why;
  if (t_.variant.run_log == RunLog::results_file) {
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

void LineView::copied(std::string_view from, std::string_view to, const FileStatus& outcome) {
  current_ = out_leg_.taken ? &back_leg_ : &out_leg_;
  LegNote& n = *current_;
  n.taken = true;
  n.from = utf8_from_cp437(from);
  n.to = utf8_from_cp437(to);
  n.failed = !outcome.ok();
  n.error = outcome.text;
}

void LineView::failed(Console& con, std::string_view) {
  const LegNote& n = *current_;
  con.tell("sample " + digits(samples_ + 1) + ": " + n.from + " to " + n.to + ": " +
           (n.error.empty() ? std::string("the copy failed") : n.error));
}

void LineView::show(std::string_view, const LegFigures& f, int32_t sample) {
  LegNote& n = *current_;
  n.finish_day = t_.p.clock().today();
  n.start_day = f.finish < f.start ? n.finish_day - 1 : n.finish_day;
  show_progress(f, sample);
}

void LineView::kept(const SnoRecord& r) {
  samples_ += 1;
  const bool failed = out_leg_.failed || (bi_ && (back_leg_.failed || !back_leg_.taken));
  if (failed) failed_samples_ += 1;
  if (leg_counts(r.W_HOWLONG, r.W_KBSEC)) {
    w_seconds_.push_back(r.W_HOWLONG);
    w_rates_.push_back(r.W_KBSEC);
  }
  if (bi_ && leg_counts(r.R_HOWLONG, r.R_KBSEC)) {
    r_seconds_.push_back(r.R_HOWLONG);
    r_rates_.push_back(r.R_KBSEC);
  }
  put(format_ == LineFormat::csv ? export_line(r, bi_) : json_sample(r));
  out_leg_ = LegNote{};
  back_leg_ = LegNote{};
  current_ = nullptr;
}

void LineView::close() {
  completed_ = true;
  if (summary_) summary_->run();
  if (progress_) progress_("");
}

std::string LineView::json_sample(const SnoRecord& r) const {
  JsonObject o;
  o.add("type", "sample")
      .add("record", int64_t{r.RECNO})
      .add("direction", bi_ ? "bi-directional" : "uni-directional")
      .add("start", iso_time(out_leg_.start_day, r.W_START))
      .add("finish", iso_time(out_leg_.finish_day, r.W_FINISH))
      .add("seconds", r.W_HOWLONG)
      .add("kbytes_per_second", r.W_KBSEC)
      .add("file", out_leg_.from)
      .add("to", out_leg_.to)
      .add("failed", out_leg_.failed);
  if (bi_) {
    JsonObject back;
    if (back_leg_.taken) {
      back.add("start", iso_time(back_leg_.start_day, r.R_START))
          .add("finish", iso_time(back_leg_.finish_day, r.R_FINISH));
    }
    back.add("seconds", r.R_HOWLONG)
        .add("kbytes_per_second", r.R_KBSEC)
        .add("file", back_leg_.from)
        .add("to", back_leg_.to)
        .add("failed", back_leg_.failed || !back_leg_.taken);
    o.add_json("return", back.text());
  }
  return o.text();
}

std::string LineView::json_summary(int64_t stored, const std::string& why) const {
  const RateSummary w = summarise(w_seconds_, w_rates_, t_.SNC.FS_SIZE);
  JsonObject o;
  o.add("type", "summary")
      .add("samples", samples_)
      .add("failed", failed_samples_)
      .add("mean", w.mean)
      .add("standard_deviation", w.deviation)
      .add("minimum", w.least)
      .add("maximum", w.largest);
  if (bi_) {
    const RateSummary r = summarise(r_seconds_, r_rates_, t_.SNC.FS_SIZE);
    o.add("return_mean", r.mean)
        .add("return_standard_deviation", r.deviation)
        .add("return_minimum", r.least)
        .add("return_maximum", r.largest);
  }
  o.add("completed", completed_).add("threshold_fired", t_.local.notified);
  if (stored < samples_) {
    JsonObject lost;
    lost.add("first", stored + 1).add("last", samples_).add("error", why.empty() ? "error" : why);
    o.add("stored", stored).add_json("not_stored", lost.text());
  }
  return o.text();
}

void LineView::show_progress(const LegFigures& f, int32_t sample) {
  if (!progress_) return;
  Clock& c = t_.p.clock();
  std::string line = "sample " + digits(sample);
  int64_t left = -1;
  if (t_.g.end_time != 0) {
    line += " until " + format_time(t_.g.end_time);
    left = (int64_t{t_.g.end_date} - c.today()) * 86'400 + (t_.g.end_time - c.clock_value()) / 100;
  } else {
    line += " of " + digits(t_.SNC.ITERATIONS);
    const int64_t taken_ns = c.monotonic_ns() - began_ns_;
    left = (t_.SNC.ITERATIONS - sample) * (taken_ns / std::max(sample, 1)) / 1'000'000'000;
  }
  line += ", E.T.R. " + fixed_digits(f.etr, 2) + " Kb/s";
  if (f.failed) line += " (failed)";
  line += ", " + duration_text(left) + " left";
  progress_(line);
}

}  // namespace kr::app
