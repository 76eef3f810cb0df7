// Prints from the graph view in a real terminal to a port that holds the job: a serial
// port read slowly and a print server that never answers. The tester keeps answering: Esc
// cancels the print, and SIGTERM or SIGHUP end the program the orderly way within seconds,
// the job with it.
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/printer_settings.h"
#include "core/results_record.h"
#include "tests/support/print_peers.h"
#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

using Clock = std::chrono::steady_clock;

class Print : public TesterSession {
 protected:
  // 240 samples in the results file and the printer's settings, then the graph view open.
  void open_view(const std::string& printer, const std::string& port,
                 const std::vector<std::string>& env) {
    RecordFile results((dir.path() / "work/korvalen.dat").string(), app::sno_format());
    ASSERT_TRUE(results.create());
    for (int i = 1; i <= 240; ++i) {
      app::SnoRecord r;
      r.RECNO = int16_t(i);
      r.W_HOWLONG = 1;
      r.W_KBSEC = 20 + i % 40;
      app::encode(r, results);
      ASSERT_TRUE(results.add());
    }
    results.close();
    RecordFile settings((dir.path() / "work/KRSETUP.DAT").string(), app::krs_format());
    app::KrsRecord k;
    k.PRINTER = printer;
    k.PORT = port;
    app::encode(k, settings);
    ASSERT_TRUE(settings.create() && settings.add());
    settings.close();
    std::vector<std::string> all = env;
    all.push_back(drives());
    pty.start({KR_KRPROG}, (dir.path() / "work").string(), all);
    ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
    menu(4);
    ASSERT_TRUE(pty.wait_for_text_at(12, 22, " Graph ")) << pty.dump();
    keys({"Down", "Enter"});
    ASSERT_TRUE(pty.wait_for_text("PgUp = +Y Scale")) << pty.dump();
  }
  // The program's end after the signal: within 5 s, the terminal given back.
  void ends_on(int sig) {
    const Clock::time_point t0 = Clock::now();
    pty.signal(sig);
    ASSERT_TRUE(pty.wait_exit(5000).has_value()) << pty.dump();
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5));
    EXPECT_TRUE(pty.line_mode());
  }
};

// 0: Esc while the job is on its way; else the signal.
class HeldPrint : public Print, public testing::WithParamInterface<int> {
 protected:
  // Esc cancels and the view goes on, or the signal ends the program; either way the job's
  // process lets go of the port (let_go says whether it did).
  void stop(const std::function<bool()>& let_go) {
    if (GetParam() == 0) {
      pty.press("Esc");
      EXPECT_TRUE(pty.wait_for_text("Print failed: cancelled", 3000)) << pty.dump();
      EXPECT_TRUE(let_go());
      pty.press("Esc");
      EXPECT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
    } else {
      ends_on(GetParam());
      EXPECT_TRUE(let_go());
    }
  }
};

TEST_P(HeldPrint, ASlowSerialPortNeverHoldsTheTester) {
  SlowPort port;
  open_view("HP LaserJet", "COM1:", {"KORVALEN_PORTS=COM1=" + port.device()});
  pty.press("Alt-P");
  ASSERT_TRUE(port.taking(5000)) << pty.dump();
  stop([&] { return port.let_go(2000); });
}

TEST_P(HeldPrint, AServerThatNeverAnswersNeverHoldsTheTester) {
  SilentServer server;
  open_view("PostScript", "LPT1:", {"CUPS_SERVER=" + server.address()});
  pty.press("Alt-P");
  ASSERT_TRUE(server.client_waiting(5000)) << pty.dump();
  stop([&] { return server.client_gone(2000); });
}

INSTANTIATE_TEST_SUITE_P(EscSigtermSighup, HeldPrint, testing::Values(0, SIGTERM, SIGHUP));

TEST_F(Print, WithoutASchedulerThePrintSaysSo) {
  const std::string closed = "127.0.0.1:" + std::to_string(closed_port());
  open_view("PostScript", "LPT1:", {"CUPS_SERVER=" + closed});
  pty.press("Alt-P");
  EXPECT_TRUE(pty.wait_for_text("Print failed: No print scheduler at " + closed)) << pty.dump();
}

}  // namespace
}  // namespace kr::test
