#include "run/threshold.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/system/system.h"
#include "platform/text/fixed_string.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {
constexpr const char* script_name = "kr_proc.bat";

// The number in plain decimal (never with an exponent), up to 14 significant digits,
// without trailing zeros after the point.
std::string decimal(double v) {
  if (v == 0 || !std::isfinite(v)) return "0";
  const int int_digits = static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1;
  std::string s = fixed_digits(v, std::max(0, 14 - int_digits));
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// Starts the script with the three values as separate arguments; no shell parses a
// command line, so nothing in them can be taken for a command. A missing or failing
// script is the site's concern and never stops the run.
void notify(Tester& t, double rate, int32_t sample) {
  // A key typed during the copy is kept for the next wait rather than left to the script.
  t.p.con.key_waiting();
  std::string path = find_command(script_name);
  if (!path.empty())
    run_program(t.p.con.terminal(), {"/bin/sh", path, rate_argument(rate), std::to_string(sample),
                                     std::to_string(t.local.notifications)});
  t.p.con.refresh();
  t.p.con.tone(200, 25);
}
}  // namespace

std::string rate_argument(double rate) {
  // Five characters, as the scripts of sites read them; a rate of more whole digits keeps
  // them all, as cut it would be a tenth of itself or less.
  const std::string d = decimal(rate);
  const size_t whole = std::min(d.find('.'), d.size());
  return std::string(clip(pad(d, std::max<size_t>(5, whole))));
}

void THRESHOLD(Tester& t, double seconds, bool failed, int32_t sample) {
  Locals& l = t.local;
  l.window_count += 1;
  l.window_sum += failed ? std::numeric_limits<double>::infinity() : seconds;
  if (l.window_count != t.g.cur_thre_max) return;
  const double average = l.window_sum / l.window_count;
  // Kbytes of 1,000 here, as the threshold is set in them.
  const double rate = t.SNC.FS_SIZE * 0.001 / average;
  l.window_count = 0;
  l.window_sum = 0;
  if (rate < t.g.cur_low_kbs) {
    l.notifications = static_cast<uint8_t>(l.notifications + 1);
    l.notified = true;
    notify(t, rate, sample);
  }
}

}  // namespace kr::app
