/*
 * Runs the timed copy and dd in turn over the same route, then reduces their durations to medians
 * and ratios. Entries at the same index in the lists come from the same round, and the ratios rest
 * on that. The first failure ends the series, and its text travels with the rounds recorded so
 * far.
 */
#include "bench/copy_rounds.h"

#include <unistd.h>

#include <algorithm>

#include "testbed/yardstick.h"

namespace kr::bench {

namespace {

// This test also guards the deletions: without it, a run as root could remove the null device.
bool writes(const Route& r) {
  return r.to_host != "/dev/null";
}

bool fresh_target(const Route& r) {
  return writes(r) && r.new_file;
}

std::string copier_round(app::Copier& copier, const Route& r, Rounds& out) {
  // The old target goes before the copy starts, so its removal is not part of the leg's duration.
  if (fresh_target(r)) unlink(r.to_host.c_str());
  const app::Leg leg = copier.copy(r.from_dos, r.to_dos);
  if (!leg.status.ok()) return "timed copy failed: " + leg.status.text;
  out.copier_s.push_back(static_cast<double>(leg.duration_ns) / 1e9);
  return {};
}

std::string dd_round(const Route& r, Rounds& out) {
  if (fresh_target(r)) unlink(r.to_host.c_str());
  share::drop_cache(r.from_host);
  const share::DdTime t = share::dd_time(r.from_host, r.to_host);
  if (t.wall_s <= 0) return "dd failed";
  out.dd_s.push_back(t.wall_s);
  out.dd_own_s.push_back(t.own_s);
  return {};
}

}  // namespace

Rounds run_rounds(app::Copier& copier, const Route& route, int n) {
  // One round of each unrecorded first: it bears the write-back of the freshly written
  // source and the first lookups on the share, which no later round sees.
  Rounds warm_up, out;
  out.failure = copier_round(copier, route, warm_up);
  if (out.failure.empty()) out.failure = dd_round(route, warm_up);
  for (int i = 0; i < n && out.failure.empty(); ++i) {
    // The order alternates so that neither program is always the one to follow the other.
    if (i % 2 == 0) {
      out.failure = copier_round(copier, route, out);
      if (out.failure.empty()) out.failure = dd_round(route, out);
    } else {
      out.failure = dd_round(route, out);
      if (out.failure.empty()) out.failure = copier_round(copier, route, out);
    }
  }
  if (writes(route)) unlink(route.to_host.c_str());
  return out;
}

// Takes a copy because sorting would break the caller's order by round. An even count gives the
// mean of the middle two: 3, 1, 2, 10 gives 2.5.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t mid = v.size() / 2;
  return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

Spread spread(const std::vector<double>& v) {
  if (v.empty()) return {};
  const auto [least, most] = std::minmax_element(v.begin(), v.end());
  return {median(v), *least, *most};
}

PairedFigures paired_figures(const Rounds& r, long long size) {
  PairedFigures f;
  // A failure can leave one list longer than the others; only complete rounds are paired.
  const size_t n = std::min({r.copier_s.size(), r.dd_s.size(), r.dd_own_s.size()});
  if (n == 0) return f;
  std::vector<double> ratios, own_ratios;
  for (size_t i = 0; i < n; ++i) {
    // Rates stand in inverse proportion to durations: the copy's rate over dd's is dd's
    // time over the copy's.
    ratios.push_back(r.dd_s[i] / r.copier_s[i]);
    own_ratios.push_back(r.dd_own_s[i] / r.copier_s[i]);
  }
  // 2,048,000 bytes are 2,000 KiB, so 0.5 s gives 4,000 KiB/s.
  const auto rate = [size](double seconds) {
    return seconds > 0 ? static_cast<double>(size) / 1024.0 / seconds : 0;
  };
  f.copy_kib_s = rate(median(r.copier_s));
  f.dd_kib_s = rate(median(r.dd_s));
  f.dd_own_kib_s = rate(median(r.dd_own_s));
  const Spread by_round = spread(ratios);
  // This is the median of the ratios by round, which can differ from the ratio of the two median
  // rates.
  f.ratio_median = by_round.median;
  f.ratio_min = by_round.least;
  f.ratio_max = by_round.most;
  f.own_ratio_median = median(own_ratios);
  return f;
}

}  // namespace kr::bench
