// krsetup on the scripted terminal: its screen, the pull-downs and the file-name window,
// and the settings record read back after each choice.
#include "krsetup/krsetup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/clock/calendar.h"
#include "platform/screen/keys.h"
#include "platform/terminal/scripted_terminal.h"
#include "tests/support/temp_dir.h"

namespace kr::app::krsetup {
namespace {

struct Ended {};

class Krsetup : public ::testing::Test {
 protected:
  // The terminator throws instead of ending the process, so an orderly exit unwinds into the test,
  // which can catch Ended and go on checking.
  void SetUp() override {
    exits.set_terminator([](int) { throw Ended{}; });
  }
  std::string file() const { return dir.path().string() + "/KRSETUP.DAT"; }
  // Reads record 1 back through a new RecordFile, so the checks see what reached the disk and not
  // what krsetup holds in memory. A failed open or read is reported with the file's error text,
  // but decoding still goes on.
  KrsRecord stored() const {
    RecordFile f(file(), krs_format());
    EXPECT_TRUE(f.open() && f.get(1)) << f.error_text();
    return decode_krs(f);
  }
  // Makes the file with one record before krsetup starts. ASSERT_TRUE leaves this helper alone
  // when it fails, so the calling test would carry on.
  void put(const KrsRecord& r) const {
    RecordFile f(file(), krs_format());
    encode(r, f);
    ASSERT_TRUE(f.create() && f.add());
  }
  // Runs krsetup: the keys, then Exit from the main menu (Home, Enter).
  void run(std::initializer_list<int> keys) {
    // These keys queue behind those the test has scripted already. Home brings the bar to the
    // first item wherever the test left it, and two Downs then reach the third, Exit.
    term.keys(keys).keys({key::Home, key::Down, key::Down, key::Enter});
    app::krsetup::PrinterSetup s(con, dir.path().string());
    KRSETUP(s);
  }
  std::string text(int row, int col, int n) const { return con.screen().text(row, col, n); }
  size_t beeps() const { return con.sounds().size(); }

  test::TempDir dir;
  // The order of these members matters: the terminal holds the clock's address and the console is
  // built on the terminal, the clock and the exit list, so those must be constructed first and
  // destroyed last.
  FakeClock clock{day_number(2026, 12, 20), clock_value_of(10, 0)};
  ScriptedTerminal term{&clock};
  ExitList exits;
  Console con{term, clock, exits};
};

constexpr int Enter = key::Enter, Down = key::Down, Esc = key::Esc;

TEST_F(Krsetup, AMissingFileIsMadeWithNoneAndTheMainScreenShowsIt) {
  std::string printer, port, version, title, prompt;
  // The callback runs when the script reaches it, ahead of the exit keys that run() adds, so it
  // samples the screen while the main menu is still up.
  term.then([&] {
    printer = text(7, 49, 15);
    port = text(8, 49, 25);
    version = text(2, 68, 11);
    title = text(1, 34, 14);
    prompt = text(24, 30, 23);
  });
  run({});
  EXPECT_EQ(printer, pad("NONE", 15));
  EXPECT_EQ(port, std::string(25, ' '));
  EXPECT_EQ(version, "Version 1.0");
  EXPECT_EQ(title, "Korvalen Setup");
  EXPECT_EQ(prompt, "Select Printer and Port");
  EXPECT_EQ(con.screen().at(2, 68).attr, attr::version_row);
  EXPECT_EQ(stored().PRINTER.str(), pad("NONE", 15));
  EXPECT_TRUE(stored().PORT.blank());
}

// The keys count Downs from the top of a list. Down, Enter, Down, Down, Enter moves from Printer
// to Port, opens it and takes the third port, COM1:, while a lone Enter first opens the printer
// list.
TEST_F(Krsetup, EveryCompletedChoiceIsWrittenAtOnce) {
  struct Case {
    std::vector<int> keys;
    std::string printer, port, ifdisk;
  };
  const Case cases[] = {
      {{Enter, Down, Enter}, "PostScript", "", ""},
      {{Enter, Down, Down, Enter}, "Epson Graphics", "", ""},
      {{Down, Enter, Down, Down, Enter}, "NONE", "COM1:", ""},
      // PCX Image forces DISK and asks for the file
      {{Enter, Down, Down, Down, Enter}, "PCX Image", "DISK", ""},
  };
  for (const Case& c : cases) {
    // Without this the choice of one case would still be on disk for the next, and the COM1: case
    // could not expect the printer to be NONE.
    std::remove(file().c_str());
    for (int k : c.keys) term.keys({k});
    if (c.printer == "PCX Image") term.type("C:\\OUT\\GRAPH.PCX").keys({Enter});
    run({});
    const KrsRecord r = stored();
    EXPECT_EQ(r.PRINTER.clipped(), c.printer);
    EXPECT_EQ(r.PORT.clipped(), c.port);
    EXPECT_EQ(r.IFDISK.clipped(), c.printer == "PCX Image" ? "C:\\OUT\\GRAPH.PCX" : c.ifdisk);
  }
}

// The refusal concerns the file name alone. The printer chosen just before it is stored, the port
// stays DISK and the earlier file name survives.
TEST_F(Krsetup, AFileNameWithoutADriveIsRefusedAndEscStillWritesThePrinter) {
  KrsRecord r = unconfigured_printer();
  r.PORT = "DISK";
  r.IFDISK = "C:\\OLD.PRN";
  put(r);
  std::string message;
  const size_t before = beeps();
  // Three Downs in the printer list reach PCX Image, which opens the file-name window. The typed
  // name lacks a drive, so the Enter after it is refused and the window stays open for the Esc.
  term.keys({Enter, Down, Down, Down, Enter}).type("GRAPH.PCX").keys({Enter});
  term.then([&] { message = text(17, 25, 30); }).keys({Esc});
  run({});
  EXPECT_EQ(message, pad("      No drive specified!", 30));
  EXPECT_EQ(beeps() - before, 1u);
  const KrsRecord now = stored();
  EXPECT_EQ(now.PRINTER.clipped(), "PCX Image");
  EXPECT_EQ(now.PORT.clipped(), "DISK");
  EXPECT_EQ(now.IFDISK.clipped(), "C:\\OLD.PRN");
}

TEST_F(Krsetup, WithPcxImageOnlyDiskIsTakenAndOtherPortsBlankTheFileName) {
  KrsRecord r;
  r.PRINTER = "PCX Image";
  r.PORT = "DISK";
  r.IFDISK = "C:\\G.PCX";
  put(r);
  bool still_open = false;
  const size_t before = beeps();
  // Port, LPT1: beeps and stays; DISK opens the window, which shows the last entry.
  term.keys({Down, Enter, Enter}).then([&] { still_open = text(7, 24, 5) == "LPT1:"; });
  // The refused Enter left the port list open with the bar on LPT1:, so four Downs from there
  // reach DISK, the fifth entry.
  term.keys({Down, Down, Down, Down, Enter}).type("C:\\NEW.PCX").keys({Enter});
  run({});
  EXPECT_TRUE(still_open);
  EXPECT_EQ(beeps() - before, 1u);
  EXPECT_EQ(stored().IFDISK.clipped(), "C:\\NEW.PCX");
  // Another printer and COM2: the file name goes; the panel blanks all 25 characters.
  r.PRINTER = "HP LaserJet";
  // This name is 29 characters long, more than the 25 the panel shows. Drawing COM2: without
  // blanking the rest would leave its tail on the screen.
  r.IFDISK = "C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  put(r);
  std::string port;
  // The second run builds a new PrinterSetup on the same console, so it starts from the record
  // just put. The port list opens at its top although DISK is stored: three Downs give COM2:.
  term.keys({Down, Enter, Down, Down, Down, Enter}).then([&] { port = text(8, 49, 25); });
  run({});
  EXPECT_EQ(port, pad("COM2:", 25));
  EXPECT_TRUE(stored().IFDISK.blank());
  EXPECT_EQ(stored().PORT.clipped(), "COM2:");
}

// Both visits to the window happen within one run() and so with one PrinterSetup.
TEST_F(Krsetup, TheFileNameWindowKeepsItsLastEntryInTheRun) {
  std::string shown;
  term.keys({Down, Enter, Down, Down, Down, Down, Enter}).type("C:\\ONE.PRN").keys({Enter});
  // Home makes the second visit start from the first item, so that one Down is sure to land on
  // Port.
  term.keys({key::Home, Down, Enter, Down, Down, Down, Down, Enter});
  term.then([&] { shown = text(16, 25, 30); }).keys({Esc});
  run({});
  EXPECT_EQ(shown, pad("C:\\ONE.PRN", 30));
}

TEST_F(Krsetup, AnOpenErrorShowsTheStopBoxAgainUntilEsc) {
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // krsetup opens the file.
  std::ofstream(file()) << "not a settings file";
  int boxes = 0;
  const auto box = [&] {
    // The comparison adds 1 when the box is up and 0 when it is not, so two sightings give 2.
    boxes += text(12, 17, 47).find("Cannot Open KRSETUP - Error:") != std::string::npos;
  };
  // Enter tries the open again, which fails the same way and brings the second box; Esc then takes
  // the exit that throws Ended. run() is not used because its closing keys would be left unread.
  term.then(box).keys({Enter}).then(box).keys({Esc});
  app::krsetup::PrinterSetup s(con, dir.path().string());
  EXPECT_THROW(KRSETUP(s), Ended);
  EXPECT_EQ(boxes, 2);
  std::ifstream in(file());
  std::string kept;
  std::getline(in, kept);
  // A file that cannot be opened as settings must not be overwritten or made anew.
  EXPECT_EQ(kept, "not a settings file");
}

TEST_F(Krsetup, ASettingOutsideTheListsIsNamedOnRow25) {
  KrsRecord r;
  r.PRINTER = "Laser 9000";
  put(r);
  std::string row;
  // The whole row is taken, so the padded comparison also proves that nothing follows the message.
  term.then([&] { row = text(25, 1, 80); });
  run({});
  EXPECT_EQ(row, pad("KRSETUP.DAT: Unknown printer \"Laser 9000\"", 80));
}

// Once a valid printer is chosen and written, row 25 no longer names the old fault.
TEST_F(Krsetup, Row25ClearsOnceAValidChoiceIsWritten) {
  KrsRecord r;
  r.PRINTER = "Laser 9000";
  // The port is a valid one, which leaves the printer as the single fault. Choosing PostScript
  // must therefore be enough to clear the row.
  r.PORT = "LPT1:";
  put(r);
  std::string before, after;
  term.then([&] { before = text(25, 1, 80); }).keys({Enter, Down, Enter});
  term.then([&] { after = text(25, 1, 80); });
  run({});
  EXPECT_EQ(before, pad("KRSETUP.DAT: Unknown printer \"Laser 9000\"", 80));
  EXPECT_EQ(after, std::string(80, ' '));
  EXPECT_EQ(con.screen().at(25, 1).attr, attr::plain);
  EXPECT_EQ(stored().PRINTER.clipped(), "PostScript");
}

// A settings file whose making failed on a full disk is left empty: it is new, not
// "Not A Data File" for good.
TEST_F(Krsetup, AnEmptyFileIsNew) {
  // Opening a stream for output creates the file with zero bytes, the state a failed creation
  // leaves behind.
  std::ofstream(file()).flush();
  std::string printer, row25;
  term.then([&] {
    printer = text(7, 49, 15);
    row25 = text(25, 1, 80);
  });
  // The first Enter opens the printer list and the second takes its top entry. The choice must
  // then be stored in the file that began empty.
  term.keys({Enter, Enter});  // Printer, HP LaserJet
  run({});
  EXPECT_EQ(printer, pad("NONE", 15));
  EXPECT_EQ(row25, std::string(80, ' '));
  EXPECT_EQ(stored().PRINTER.clipped(), "HP LaserJet");
}

}  // namespace
}  // namespace kr::app::krsetup
