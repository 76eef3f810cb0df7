/*
 * Keeps the figures of a load run and tells them as console lines. open() starts the clocks and
 * registers the closing lines as exit actions, which close() runs itself at a normal end. For a
 * failed copy, copied() must come before failed(), because it saves the error text that failed()
 * reports.
 */
#include "krload/count_view.h"

#include <string>

#include "platform/text/number_format.h"

namespace kr::app::krload {

namespace {
constexpr int64_t minute_ns = 60'000'000'000;
constexpr int64_t second_ns = 1'000'000'000;
constexpr const char* total_exit = "load count";
constexpr const char* failures_exit = "load failures";

std::string seconds_text(int64_t ns) {
  return fixed_digits(static_cast<double>(ns) / 1e9, 1) + " s";
}
}  // namespace

CountView::CountView(Tester& t, bool verbose, std::function<void()> started)
    : t_(t), verbose_(verbose), started_(std::move(started)) {}

void CountView::open() {
  began_ns_ = minute_ns_ = t_.p.clock().monotonic_ns();
  if (started_) started_();
  if (verbose_)
    total_.emplace(t_.p.exits(), total_exit, [this] {
      // The figures are read when the action runs, not when it is registered, so an early exit
      // tells the counts reached by then.
      t_.p.con.tell("in all " + digits(copies_) + " copies, " + digits(bytes_) + " bytes in " +
                    seconds_text(t_.p.clock().monotonic_ns() - began_ns_) +
                    (failed_ ? ", " + digits(failed_) + " failed" : ""));
    });
  // Newer than the total: failures not yet told come before it.
  failures_.emplace(t_.p.exits(), failures_exit, [this] { tell_failures(); });
}

void CountView::copied(std::string_view, std::string_view, const FileStatus& outcome) {
  last_error_ = outcome.text;
  if (!outcome.ok()) {
    ++failed_;
    return;
  }
  tell_failures();  // the failures before this copy went through
  ++copies_;
  ++minute_copies_;
  // Counts the setup's file size for each copy that succeeded; failed copies add no bytes.
  bytes_ += t_.SNC.FS_SIZE;
  minute_bytes_ += t_.SNC.FS_SIZE;
}

void CountView::failed(Console&, std::string_view) {
  const std::string why = last_error_.empty() ? std::string("error") : last_error_;
  // A new reason first tells the waiting failures under the old one, before untold_why_ is
  // overwritten.
  if (untold_ > 0 && why != untold_why_) tell_failures();
  untold_why_ = why;
  ++untold_;
  const int64_t now = t_.p.clock().monotonic_ns();
  // The first failure is told at once. With one error at 0, 0.3, 0.6 and 1.1 seconds, the line at
  // 1.1 says 3 copies failed.
  if (!failures_told_ns_ || now - *failures_told_ns_ >= second_ns) tell_failures();
}

void CountView::tell_failures() {
  if (untold_ == 0) return;
  t_.p.con.tell(untold_ == 1 ? "copy failed: " + untold_why_
                             : digits(untold_) + " copies failed: " + untold_why_);
  untold_ = 0;
  failures_told_ns_ = t_.p.clock().monotonic_ns();
}

void CountView::show(std::string_view, const LegFigures&, int32_t) {
  // No timer runs here: the minute is checked only when show() is called, so a line may cover
  // longer and states its real seconds.
  if (verbose_ && t_.p.clock().monotonic_ns() - minute_ns_ >= minute_ns) tell_minute();
}

void CountView::tell_minute() {
  const int64_t now = t_.p.clock().monotonic_ns();
  t_.p.con.tell(digits(minute_copies_) + " copies, " + digits(minute_bytes_) + " bytes in " +
                seconds_text(now - minute_ns_));
  minute_copies_ = minute_bytes_ = 0;
  minute_ns_ = now;
}

void CountView::close() {
  if (failures_) failures_->run();
  if (total_) total_->run();
}

}  // namespace kr::app::krload
