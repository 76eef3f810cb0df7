// Text runs under test: a configuration as the run preparation leaves it, a load file at
// the From location, and a leg copier whose legs take scripted times on the fake clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/config_summary.h"
#include "core/results_record.h"
#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "run/timed_copy.h"
#include "tests/support/tester_fixture.h"

namespace kr::test {

// Each leg lasts its scripted time (the list repeats). With real set the file is
// really copied as well, and the copy's outcome is the leg's.
class ScriptedCopier final : public app::Copier {
 public:
  ScriptedCopier(FakeClock& clock, const Dos& dos) : clock_(clock), dos_(dos) {}

  std::vector<int64_t> durations_ms{1000};
  bool real = false;
  std::function<void(size_t leg)> before;  // runs before leg n (from 0)
  struct Call {
    std::string from, to;
    int32_t day, start;
  };
  std::vector<Call> calls;

  app::Leg copy(std::string_view from, std::string_view to) override {
    const size_t n = calls.size();
    if (before) before(n);
    calls.push_back({std::string(from), std::string(to), clock_.today(), clock_.clock_value()});
    app::Leg leg;
    if (real) leg.status = app::TimedCopier(clock_, dos_).copy(from, to).status;
    const int64_t ms = durations_ms[n % durations_ms.size()];
    leg.start = clock_.clock_value();
    clock_.advance_ns(ms * 1'000'000);
    leg.finish = clock_.clock_value();
    leg.duration_ns = ms * 1'000'000;
    return leg;
  }

 private:
  FakeClock& clock_;
  const Dos& dos_;
};

struct RunSetup {
  uint8_t read_write = 1, direct = 0, fill_cache = 0, randomize = 0;
  int32_t iterations = 3;
  int16_t intervals = 0, cache_hits = 0, low_kbs = 0, thre_max = 0;
  const char* from = "C:\\from\\";
  const char* to = "C:\\to\\";
  const char* name = "}@1kb.llf";
  int32_t size = 1024;
};

class RunTest : public TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    copier = std::make_unique<ScriptedCopier>(clock, *dos);
    app::draw_main_screen(t().p.screen());
  }

  // The configuration and the load file at the From location as the run preparation
  // leaves them; the legs go through the scripted copier.
  void configure(const RunSetup& s) {
    CURRENT_CONF(t(), 1);
    app::SncRecord& c = t().SNC;
    c.READ_WRITE = s.read_write;
    c.DIRECT_MODE = s.direct;
    c.FILL_CACHE = s.fill_cache;
    c.RANDOMIZE = s.randomize;
    c.ITERATIONS = s.iterations;
    c.INTERVALS = s.intervals;
    c.CACHE_HITS = s.cache_hits;
    c.LOWKBS = s.low_kbs;
    c.THRE_MAX = s.thre_max;
    c.A_DRVPATH = s.from;
    c.B_DRVPATH = s.to;
    c.FS_NAME = s.name;
    c.FS_SIZE = s.size;
    app::write_config(t());
    app::SHOW_CONFIG(t());
    load = load_bytes(s.size);
    write(from_host(s) + s.name, load);
    t().copier = copier.get();
  }

  // The host directory (relative to root) of the From location of a setup.
  static std::string from_host(const RunSetup& s) {
    std::string f = s.from;
    return f == "C:\\from\\" ? "from/" : "work/";
  }

  static std::string load_bytes(int32_t size) {
    std::string b;
    for (int32_t i = 0; i < size; ++i) b.push_back(static_cast<char>('A' + i % 23));
    return b;
  }

  // After the waits have used what they need of it, the key that ends the run.
  void end_key() { term.pause_ms(int64_t{30} * 24 * 3600 * 1000).keys({key::Enter}); }

  // The results and the configuration as they are on disk.
  std::vector<app::SnoRecord> records() {
    RecordFile f(path("work/korvalen.dat"), app::sno_format());
    std::vector<app::SnoRecord> out;
    if (!f.open() && f.error() != err::rebuild_keys) return out;
    for (int64_t n = 1; n <= f.records(); ++n)
      if (f.get(n)) out.push_back(app::decode_sno(f));
    return out;
  }
  app::SncRecord stored_config() {
    RecordFile f(path("work/krconfig.dat"), app::snc_format());
    f.open();
    f.get(1);
    return app::decode_snc(f);
  }
  std::vector<std::string> files_in(const std::string& rel) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path(rel)))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string prompt() const { return text(24, 2, 76); }

  std::unique_ptr<ScriptedCopier> copier;
  std::string load;
};

}  // namespace kr::test
