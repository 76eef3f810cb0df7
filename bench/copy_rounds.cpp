#include "bench/copy_rounds.h"

#include <unistd.h>

#include "tests/share/yardstick.h"

namespace kr::bench {

namespace {

bool writes(const Route& r) {
  return r.to_host != "/dev/null";
}

std::string copier_round(app::Copier& copier, const Route& r, Rounds& out) {
  if (writes(r)) unlink(r.to_host.c_str());
  const app::Leg leg = copier.copy(r.from_dos, r.to_dos);
  if (!leg.status.ok()) return "timed copy failed: " + leg.status.text;
  out.copier_s.push_back(static_cast<double>(leg.duration_ns) / 1e9);
  return {};
}

std::string dd_round(const Route& r, Rounds& out) {
  if (writes(r)) unlink(r.to_host.c_str());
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

}  // namespace kr::bench
