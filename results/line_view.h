// A text run nobody watches, shown as lines for other programs: one a sample as it is kept,
// comma-separated with the export's columns under their titles, or a JSON object (JSON
// Lines), and with JSON a summary object on every way out once the samples began. Samples
// told but not stored (a full disk) are said at the end: in the summary, or as a last
// line beginning with "#". A progress line goes where the caller says (stderr, when that is
// a terminal).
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

// What the summary says of the Source-to-Target legs that moved the file: their mean is the
// rate of their mean duration (the browser's average), the deviation, least and largest are
// of their rates.
struct RateSummary {
  int64_t legs = 0;
  double mean = 0, deviation = 0, least = 0, largest = 0;
};
RateSummary summarise(const std::vector<double>& seconds, const std::vector<double>& rates,
                      int32_t load_size);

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
  };

  void put(const std::string& line);
  std::string json_sample(const SnoRecord& r) const;
  std::string json_summary(int64_t stored, const std::string& why) const;
  // On every way out once the samples began: what was not stored, and with JSON the summary.
  void tell_end();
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
  int64_t began_ns_ = 0;
  std::vector<double> w_seconds_, w_rates_, r_seconds_, r_rates_;
};

}  // namespace kr::app
