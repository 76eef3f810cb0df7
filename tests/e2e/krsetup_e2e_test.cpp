// krsetup in a real terminal beside a running tester in the same directory: it takes
// none of the tester's locks, and what it chooses is in KRSETUP.DAT when it ends.
#include "core/printer_settings.h"
#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

class KrsetupSession : public TesterSession {};

TEST_F(KrsetupSession, ChoosesPrinterAndFileBesideARunningTester) {
  start();  // the tester holds its lock on work/
  Pty setup;
  setup.start({KR_KRSETUP}, (dir.path() / "work").string(), {drives()});
  ASSERT_TRUE(setup.wait_for_text_at(1, 34, "Korvalen Setup")) << setup.dump();
  ASSERT_TRUE(setup.wait_for_text_at(7, 49, "NONE")) << setup.dump();
  EXPECT_TRUE(setup.wait_for_text_at(2, 68, "Version 1.0"));
  EXPECT_EQ(setup.attr(2, 68), 0x31);
  // Printer, HP LaserJet.
  setup.press("Enter");
  ASSERT_TRUE(setup.wait_for_text_at(5, 23, " HP LaserJet    ")) << setup.dump();
  setup.press("Enter");
  ASSERT_TRUE(setup.wait_for_text_at(7, 49, "HP LaserJet")) << setup.dump();
  // Port, DISK, a name without a drive, then one with.
  setup.press("Down");
  setup.press("Enter");
  ASSERT_TRUE(setup.wait_for_text_at(11, 23, " DISK  ")) << setup.dump();
  for (const char* k : {"Down", "Down", "Down", "Down", "Enter"}) setup.press(k);
  ASSERT_TRUE(setup.wait_for_text_at(15, 20, "Enter complete drive, path and file name"))
      << setup.dump();
  setup.type("graph.prn");
  setup.press("Enter");
  ASSERT_TRUE(setup.wait_for_text_at(17, 25, "      No drive specified!")) << setup.dump();
  setup.press("Home");
  setup.type("W:");
  setup.press("Enter");
  ASSERT_TRUE(setup.wait_for_text_at(8, 49, "W:graph.prn")) << setup.dump();
  // Exit.
  setup.press("Down");
  setup.press("Enter");
  ASSERT_EQ(setup.wait_exit(), 0) << setup.dump();

  RecordFile f((dir.path() / "work/KRSETUP.DAT").string(), app::krs_format());
  ASSERT_TRUE(f.open() && f.get(1)) << f.error_text();
  const app::KrsRecord r = app::decode_krs(f);
  EXPECT_EQ(r.PRINTER.str(), pad("HP LaserJet", 15));
  EXPECT_EQ(r.PORT.str(), pad("DISK", 5));
  EXPECT_EQ(r.IFDISK.str(), pad("W:graph.prn", 30));
  // The tester still runs and answers.
  pty.press("Alt-D");
  EXPECT_TRUE(pty.wait_for_text("Version = 1.00S")) << pty.dump();
}

}  // namespace
}  // namespace kr::test
