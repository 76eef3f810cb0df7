// krload's run without a screen: it counts the copies and the bytes they moved, tells the
// failed copies (at most a line a second, with their count), and when asked tells the count
// once a minute and in all on the way out. Its count of failed copies is the run's status.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/tester.h"
#include "platform/system/exit_list.h"
#include "run/do_it.h"

namespace kr::app::krload {

class CountView final : public TextRunView {
 public:
  // started runs as the copies begin (after a scheduled start), where a time limit starts.
  CountView(Tester& t, bool verbose, std::function<void()> started = {});

  void open() override;
  void copied(std::string_view from, std::string_view to, const FileStatus& outcome) override;
  // A failed copy is told, and the load goes on. Failures that follow within a second are
  // counted and told together: at the next failure a second on, when a copy goes through
  // again or the error changes, and at the end.
  void failed(Console& con, std::string_view message) override;
  void show(std::string_view marker, const LegFigures& f, int32_t sample) override;
  void close() override;

  int64_t copies() const { return copies_; }
  int64_t failed_copies() const { return failed_; }
  // The exit status the copies give the run: 1 when any failed, 0 otherwise.
  int status() const { return failed_ > 0 ? 1 : 0; }

 private:
  void tell_minute();
  void tell_failures();

  Tester& t_;
  bool verbose_;
  std::function<void()> started_;
  std::optional<ExitGuard> total_, failures_;
  std::string last_error_;
  std::string untold_why_;
  int64_t untold_ = 0;
  std::optional<int64_t> failures_told_ns_;
  int64_t copies_ = 0, bytes_ = 0, failed_ = 0;
  int64_t minute_copies_ = 0, minute_bytes_ = 0;
  int64_t began_ns_ = 0, minute_ns_ = 0;
};

}  // namespace kr::app::krload
