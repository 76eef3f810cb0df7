// A text run nobody watches, shown as lines for other programs: one a sample as it is kept,
// comma-separated under a line of column names (times with their UTC offset, seconds to
// the nanosecond, bytes, failed, direction, the return leg's figures), or a JSON object
// (JSON Lines), and with JSON a summary object on every way out once the samples began.
// Samples told but not stored (a full disk) are said at the end: in the summary, or as a
// last line beginning with "#". A progress line goes where the caller says (stderr, when
// that is a terminal).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tester.h"
#include "platform/system/exit_list.h"
#include "run/do_it.h"

namespace kr::app {

// Where the lines go: stdout for a program, a string for a test. False when the text
// could not be written.
class LineOut {
 public:
  virtual ~LineOut() = default;
  virtual bool write(std::string_view text) = 0;
};

enum class LineFormat { csv, json };

// What the summary says of one direction's legs that moved the file. Two means, named
// apart: mean is the rate of their mean duration (the browser's Average), mean_of_rates the
// plain mean of their rates (the graph's Mean line); the deviation is of the rates around
// mean_of_rates; median, p5 and p95 are of the rates, between neighbours where they fall
// between two (as a spreadsheet's PERCENTILE does).
struct RateSummary {
  int64_t legs = 0;
  double mean = 0, mean_of_rates = 0, deviation = 0, median = 0, p5 = 0, p95 = 0, least = 0,
         largest = 0;
};
RateSummary summarise(const std::vector<double>& seconds, const std::vector<double>& rates,
                      int32_t load_size);

// What an object of the lines' JSON says of its own layout; a reader checks it.
inline constexpr int64_t line_schema = 1;

class LineView final : public TextRunView {
 public:
  using Progress = std::function<void(std::string_view line)>;
  LineView(Tester& t, LineFormat format, LineOut& out, Progress progress = {});

  void open() override;
  void copied(std::string_view from, std::string_view to, const FileStatus& outcome) override;
  // A failed copy is told, and the run goes on: there is nobody to answer a stop box.
  void failed(Console& con, std::string_view message) override;
  void show(std::string_view marker, const LegFigures& f, int32_t sample) override;
  void kept(const SnoRecord& r) override;
  void close() override;

  int64_t samples() const { return samples_; }
  int64_t failed_samples() const { return failed_samples_; }

 private:
  // A leg as the lines tell it.
  struct LegNote {
    std::string from, to, error;
    int32_t start_day = 0, finish_day = 0;
    bool taken = false, failed = false;
    bool failed_or_missing() const { return failed || !taken; }
  };

  // One direction's legs as the summary counts them.
  struct Legs {
    std::vector<double> seconds, rates;
    int64_t bytes = 0;
  };

  void put(const std::string& line);
  std::string time_of(int32_t day, int32_t clock_value) const;
  std::string csv_header() const;
  std::string csv_line(const SnoRecord& r) const;
  std::string json_leg(const LegNote& n, int32_t start, int32_t finish, double seconds,
                       double etr) const;
  std::string json_sample(const SnoRecord& r) const;
  std::string json_figures(const Legs& legs) const;
  std::string json_setup() const;
  std::string json_summary(int64_t stored, const std::string& why) const;
  // On every way out once the samples began: what was not stored, and with JSON the summary.
  void tell_end();
  void count(Legs& legs, const LegNote& n, double seconds, double rate);
  void show_progress(const LegFigures& f, int32_t sample);

  Tester& t_;
  LineFormat format_;
  LineOut& out_;
  Progress progress_;
  std::optional<ExitGuard> summary_;
  bool bi_ = false, completed_ = false;
  LegNote out_leg_, back_leg_;
  LegNote* current_ = nullptr;
  int64_t samples_ = 0, failed_samples_ = 0;
  double copy_seconds_ = 0;  // of every leg shown, for the time left
  Legs out_legs_, back_legs_;
  std::string first_start_, last_finish_;
};

}  // namespace kr::app
