// krload's run without a screen: it counts the copies and the bytes they moved, tells each
// failed copy, and when asked tells the count once a minute and in all on the way out.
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
  // A failed copy is told, and the load goes on.
  void failed(Console& con, std::string_view message) override;
  void show(std::string_view marker, const LegFigures& f, int32_t sample) override;
  void close() override;

  int64_t copies() const { return copies_; }
  int64_t failed_copies() const { return failed_; }

 private:
  void tell_minute();

  Tester& t_;
  bool verbose_;
  std::function<void()> started_;
  std::optional<ExitGuard> total_;
  std::string last_error_;
  int64_t copies_ = 0, bytes_ = 0, failed_ = 0;
  int64_t minute_copies_ = 0, minute_bytes_ = 0;
  int64_t began_ns_ = 0, minute_ns_ = 0;
};

}  // namespace kr::app::krload
