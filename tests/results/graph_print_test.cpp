// Printing from the graph view: the settings it reads, the messages it gives, the files
// it writes and refuses.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/graphics/pixel_render.h"
#include "platform/graphics/postscript.h"
#include "platform/system/exit_request.h"
#include "tests/support/ghostscript_page.h"
#include "tests/support/graph_view_fixture.h"
#include "tests/support/print_peers.h"
#include "tests/support/print_readers.h"

namespace kr::app {
namespace {

class GraphPrint : public test::GraphViewTest {
 protected:
  void settings(const std::string& printer, const std::string& port, const std::string& file) {
    RecordFile f(path("work/KRSETUP.DAT"), krs_format());
    KrsRecord r;
    r.PRINTER = printer;
    r.PORT = port;
    r.IFDISK = file;
    encode(r, f);
    ASSERT_TRUE(f.create() && f.add());
  }
  // Alt-P, then what the view shows at (675, 300) while its message stands; Esc after.
  // The look comes a moment after the key, when the job has been delivered (or not).
  std::string print(const std::function<void()>& after = [] {}) {
    std::string message;
    term.pause_ms(1).keys({key::alt('P')}).pause_ms(1);
    term.then([&] {
      for (const gk::Text* x : texts())
        if (x->y == 300 && x->x0 + double(x->text.size()) * gk::char_width / 2 == 675)
          message = x->text;
    });
    term.pause_ms(2500).then(after).keys({key::Esc});
    G_VIEW(t());
    return message;
  }
  void SetUp() override {
    GraphViewTest::SetUp();
    add_samples(240, [](int i) { return 20 + i % 40; });
  }
};

TEST_F(GraphPrint, WithoutSettingsTheFileIsMadeWithNoneAndThePrintLeavesTheView) {
  const size_t beeps_before = beeps();
  const std::string message = print();
  EXPECT_EQ(message, "Printer Not Configured... Run KRSETUP");
  EXPECT_EQ(beeps() - beeps_before, 2u);
  EXPECT_FALSE(term.script_done());  // left without the Esc
  RecordFile f(path("work/KRSETUP.DAT"), krs_format());
  ASSERT_TRUE(f.open() && f.get(1));
  EXPECT_EQ(decode_krs(f).PRINTER.str(), pad("NONE", 15));
  EXPECT_TRUE(decode_krs(f).PORT.blank());
}

// A settings file the view cannot use is never overwritten: it says why and goes on.
TEST_F(GraphPrint, BadSettingsAreReportedAndLeftAlone) {
  struct Case {
    std::function<void()> make;
    std::string message;
  };
  const Case cases[] = {
      {[&] { write("work/KRSETUP.DAT", "not a settings file at all"); },
       "Printer settings: Not A Data File"},
      {[&] {
         RecordFile f(path("work/KRSETUP.DAT"), RecordFormat{"KRS", 60, std::nullopt, 0});
         f.buffer.assign(60, ' ');
         ASSERT_TRUE(f.create() && f.add());
       },
       "Printer settings: Bad Record Size"},
      {[&] { settings("Laser 9000", "LPT1:", ""); },
       "Printer settings: Unknown printer \"Laser 9000\""},
      {[&] { settings("PostScript", "LPT9:", ""); }, "Printer settings: Unknown port \"LPT9:\""},
  };
  for (const Case& c : cases) {
    next_case();
    add_samples(20);
    c.make();
    const std::string before = read("work/KRSETUP.DAT");
    EXPECT_EQ(print(), c.message);
    EXPECT_TRUE(term.script_done()) << c.message;  // the view went on to the Esc
    EXPECT_EQ(read("work/KRSETUP.DAT"), before);
  }
}

TEST_F(GraphPrint, APrintThatCannotBeDeliveredSaysWhyAndTheViewGoesOn) {
  ASSERT_EQ(mkfifo(path("work/fifo").c_str(), 0644), 0);
  struct Case {
    std::string printer, port, file, message;
    const char* ports = nullptr;  // KORVALEN_PORTS
  };
  const Case cases[] = {
      {"HP LaserJet", "DISK", "C:\\work\\korvalen.dat", "Print failed: A Working File Of Korvalen"},
      {"PostScript", "DISK", "C:\\work\\KRSETUP.DAT", "Print failed: A Working File Of Korvalen"},
      {"PCX Image", "DISK", "C:\\work\\KRCONFIG.DAT", "Print failed: A Working File Of Korvalen"},
      {"HP LaserJet", "DISK", "C:\\work\\fifo", "Print failed: Not A Plain File"},
      {"HP LaserJet", "DISK", "C:\\work", "Print failed: Not A Plain File"},
      {"Epson Graphics", "DISK", "C:\\nowhere\\x.prn", "Print failed: Path Not Found"},
      {"HP LaserJet", "DISK", "Q:\\x.prn", "Print failed: Invalid Drive"},
      {"HP LaserJet", "", "", "Print failed: No printer port chosen"},
      // Port LPT1:, then DISK with Esc in the file-name window: no name was ever set.
      {"HP LaserJet", "DISK", "", "Print failed: No file name set for DISK... Run KRSETUP"},
      {"PCX Image", "DISK", "", "Print failed: No file name set for DISK... Run KRSETUP"},
      {"HP LaserJet", "LPT2:", "",
       "Print failed: LPT2: is not mapped to a print queue (KORVALEN_PORTS)"},
      {"HP LaserJet", "COM1:", "", "Print failed: /nowhere/tty: No such file or directory",
       "COM1=/nowhere/tty"},
      {"HP LaserJet", "LPT1:", "", "Print failed: KORVALEN_PORTS: \"LPT1\" is not PORT=target",
       "LPT1;COM2=/dev/x"},
  };
  for (const Case& c : cases) {
    settings(c.printer, c.port, c.file);
    t().ports = print::ports_from_env(c.ports);
    const std::string results = read("work/korvalen.dat");
    const size_t beeps_before = beeps();
    EXPECT_EQ(print(), c.message);
    EXPECT_EQ(beeps() - beeps_before, 2u) << c.message;
    EXPECT_TRUE(term.script_done()) << c.message;
    EXPECT_EQ(read("work/korvalen.dat"), results);
    EXPECT_FALSE(exists("nowhere/x.prn"));
  }
  struct stat st {};
  ASSERT_EQ(stat(path("work/fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// PCL into a file: the raster of the screen without the key legend, whole.
TEST_F(GraphPrint, ToDiskReplacesTheFileWithThePageWithoutTheKeyLegend) {
  write("work/out.prn", std::string(500000, 'x'));
  settings("HP LaserJet", "DISK", "C:\\work\\out.prn");
  bool legend_back = false;
  print([&] { legend_back = shows("PgUp = +Y Scale"); });
  EXPECT_TRUE(legend_back);
  const test::PclPage page = test::read_pcl(read("work/out.prn"), gk::kit_width);
  ASSERT_TRUE(page.reset_last);  // the whole page and nothing of the old file
  ASSERT_EQ(page.rows.size(), size_t(gk::kit_height));
  const auto ink_in = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += page.rows[size_t(gk::raster_row(y))][size_t(x)];
    return n;
  };
  EXPECT_EQ(ink_in(900, 121, 1160, 181), 0);  // "PgUp = +Y Scale", "PgDn = -Y Scale"
  EXPECT_GT(ink_in(140, 151, 330, 181), 0);   // "File Name :"
  EXPECT_GT(ink_in(100, 226, 1250, 975), 0);  // the plot
}

// PostScript read back by Ghostscript: a set of 110M (112,640 Kbytes a second) prints its
// line inside the frame at the label 110M, a set of one sample its mark beside the frame,
// and nothing is left of "Working..." on the bottom line.
TEST_F(GraphPrint, PostScriptShowsTodaysRatesInsideTheFrameAndNoSliver) {
  for (const int samples : {240, 1}) {
    next_case();
    add_samples(samples, [](int) { return 110 * 1024; });
    settings("PostScript", "DISK", "C:\\work\\graph.ps");
    print();
    const test::GhostscriptPage page(path("work/graph.ps"), path("work/graph.pgm"));
    ASSERT_TRUE(page.ok()) << samples;
    const std::string what = std::to_string(samples) + " samples";
    EXPECT_LT(page.darkest(104, 770, 109, 780), 100) << what;  // the line, or the mark
    EXPECT_GT(page.darkest(104, 790, 109, 975), 250) << what;  // paper above it
    EXPECT_GT(page.darkest(104, 230, 109, 760), 250) << what;  // and below it
    if (samples > 1) {
      EXPECT_LT(page.darkest(1100, 770, 1240, 780), 100) << what;  // across the frame
    }
    EXPECT_LT(page.darkest(20, 765, 85, 785), 100) << what;   // the label 110M beside it
    EXPECT_LT(page.darkest(95, 500, 103, 510), 100) << what;  // the frame
    EXPECT_GT(page.darkest(500, 0, 1100, 33), 250) << what;   // no "Working..." or edge
  }
}

// With Alt-S on, the print carries the lines' figures beside their names, read back from
// the PostScript by Ghostscript.
TEST_F(GraphPrint, ThePrintShowsTheStatisticsFigures) {
  next_case();
  add_samples(50, [](int i) { return i % 2 == 0 ? 30.0 : 50.0; });  // mean 40, sd 10
  t().g.view_stats_on = 1;
  settings("PostScript", "DISK", "C:\\work\\graph.ps");
  print();
  const std::string text = path("work/graph.txt");
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=" + text +
                          " " + path("work/graph.ps") + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string words = read("work/graph.txt");
  for (const char* w : {"Mean", "40.0", "+10.0", "-10.0"})
    EXPECT_NE(words.find(w), std::string::npos) << w << "\n" << words;
}

TEST_F(GraphPrint, APcxImageIsThePictureInThePrintPalette) {
  settings("PCX Image", "DISK", "C:\\work\\graph.pcx");
  print();
  const std::string dump = path("work/graph.txt");
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
      "p = im.convert('RGB'); open(sys.argv[2], 'w').write('%s %d %d %s %s' % (im.format, "
      "im.size[0], im.size[1], p.getpixel((5, 5)), p.getpixel((99, 500))))\" " +
      path("work/graph.pcx") + " " + dump;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // White paper at the corner, black ink on the Y axis (white on screen).
  EXPECT_EQ(read("work/graph.txt"), "PCX 1350 1000 (255, 255, 255) (0, 0, 0)");
}

// Wherever they are, the files the programs keep are never replaced by a print: a saved
// set's four files, load files and their copies, krload's setup and lock.
TEST_F(GraphPrint, EveryFileTheProgramsKeepIsRefusedWhereverItLies) {
  for (const char* d : {"sets", "load"}) std::filesystem::create_directory(path(d));
  struct Case {
    std::string file, message;
  };
  const std::string set = "Print failed: A Results Set Of Korvalen";
  const std::string working = "Print failed: A Working File Of Korvalen";
  const Case cases[] = {
      {"sets/RUN1.KRD", set},           {"sets/RUN1.k01", set},
      {"sets/RUN1.hdr", set},           {"sets/RUN1.mem", set},
      {"work/}@1kb.llf", working},      {"work/}@other.llf", working},
      {"from/}@123456.llf", working},   {"to/}@1kb.7", working},
      {"load/krload.dat", working},     {"load/krload.lck", working},
      {"load/KRLOAD.MEM", working},     {"work/korvalen.lck", working},
      {"work/krconfig.bad.1", working}, {"to/krconfig.dat", working},
  };
  for (const Case& c : cases) {
    write(c.file, "kept by korvalen");
    std::string name = "C:\\" + c.file;
    std::replace(name.begin(), name.end(), '/', '\\');
    for (const char* printer : {"HP LaserJet", "PCX Image"}) {
      settings(printer, "DISK", name);
      EXPECT_EQ(print(), c.message) << c.file << " " << printer;
      EXPECT_EQ(read(c.file), "kept by korvalen") << c.file;
    }
  }
}

// A replaced file keeps its permissions (one kept private stays private); a new one is an
// ordinary file.
TEST_F(GraphPrint, AReplacedFileKeepsItsPermissions) {
  struct Case {
    std::string printer;
    int before;  // -1: no file yet
    int after;
  };
  const Case cases[] = {
      {"HP LaserJet", 0600, 0600},
      {"PCX Image", 0640, 0640},
      {"PostScript", -1, 0644},
  };
  for (const Case& c : cases) {
    next_case();
    add_samples(20);
    if (c.before >= 0) {
      write("work/out.prn", "old");
      ASSERT_EQ(chmod(path("work/out.prn").c_str(), mode_t(c.before)), 0);
    }
    settings(c.printer, "DISK", "C:\\work\\out.prn");
    EXPECT_EQ(print(), "") << c.printer;  // no message: printed
    struct stat st {};
    ASSERT_EQ(stat(path("work/out.prn").c_str(), &st), 0);
    EXPECT_EQ(int(st.st_mode & 0777), c.after) << c.printer;
    EXPECT_NE(read("work/out.prn"), "old");
  }
}

// A settings file whose making failed (a full disk leaves it empty, or without its record)
// is new: made afresh with printer "NONE", never reported as damaged.
TEST_F(GraphPrint, AnEmptySettingsFileIsNew) {
  const std::function<void()> makes[] = {
      [&] { write("work/KRSETUP.DAT", ""); },
      [&] {
        RecordFile f(path("work/KRSETUP.DAT"), krs_format());
        ASSERT_TRUE(f.create());
      },
  };
  for (const auto& make : makes) {
    next_case();
    add_samples(20);
    make();
    EXPECT_EQ(print(), "Printer Not Configured... Run KRSETUP");
    while (!term.script_done()) term.read_key(-1);  // the view left before the Esc
    RecordFile f(path("work/KRSETUP.DAT"), krs_format());
    ASSERT_TRUE(f.open() && f.get(1)) << f.error_text();
    EXPECT_EQ(decode_krs(f).PRINTER.clipped(), "NONE");
    EXPECT_EQ(f.records(), 1);
  }
}

// A print queue at its worst: no scheduler, no print library, a server that never answers
// (given up after the patience, keys typed meanwhile kept), and Esc during the delivery.
TEST_F(GraphPrint, AQueueThatCannotTakeTheJobSaysWhyAndEscCancelsTheDelivery) {
  test::SilentServer silent;
  const std::string closed = "127.0.0.1:" + std::to_string(test::closed_port());
  struct Case {
    std::string server, library;
    std::vector<int> typed;  // during the delivery
    std::string message;
  };
  const Case cases[] = {
      {closed, print::cups_library, {}, "Print failed: No print scheduler at " + closed},
      {closed,
       "libkorvalen-no-such.so.2",
       {},
       "Print failed: The print library libkorvalen-no-such.so.2 is missing"},
      {silent.address(),
       print::cups_library,
       {key::Right},
       "Print failed: print server " + silent.address() + " does not answer"},
      {silent.address(), print::cups_library, {key::Esc}, "Print failed: cancelled"},
  };
  for (const Case& c : cases) {
    next_case();
    add_samples(240);
    const test::CupsServerSet set(c.server);
    settings("PostScript", "LPT1:", "");
    t().ports.spooler_library = c.library;
    t().ports.patience = std::chrono::milliseconds(300);
    std::string message;
    std::vector<std::string> labels;
    term.pause_ms(1).keys({key::alt('P')});
    for (const int k : c.typed) term.keys({k});
    term.pause_ms(1).then([&] {
      for (const gk::Text* x : texts())
        if (x->y == 300 && x->text.starts_with("Print failed")) message = x->text;
    });
    term.pause_ms(2500).then([&] { labels = x_labels(); }).keys({key::Esc});
    const auto t0 = std::chrono::steady_clock::now();
    G_VIEW(t());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3)) << c.message;
    EXPECT_EQ(message, c.message);
    EXPECT_TRUE(term.script_done()) << c.message;
    // Right, typed while the job was on its way, turned the page after the message.
    const std::vector<std::string> page_2 = {"115", "230", "345"};
    EXPECT_EQ(labels == page_2, c.typed == std::vector<int>{key::Right}) << c.message;
  }
}

// Asked to end (SIGTERM, SIGHUP) while a job waits for a server, the program takes the
// orderly exit at once, and the job goes with it.
TEST_F(GraphPrint, AnEndRequestDuringTheDeliveryEndsTheProgramAndTheJob) {
  test::SilentServer silent;
  const test::CupsServerSet set(silent.address());
  settings("HP LaserJet", "LPT1:", "");
  // The request comes once the job has reached the server.
  bool reached = false;
  term.pause_ms(1).keys({key::alt('P')}).then([&] {
    reached = silent.client_waiting(2000);
    set_exit_requested_for_test(true);
  });
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_THROW(G_VIEW(t()), test::ProgramEnded);
  set_exit_requested_for_test(false);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
  EXPECT_TRUE(reached);
  EXPECT_FALSE(exits.has("print job"));
  EXPECT_TRUE(silent.client_gone(1000));
}

// Keys typed while a message stands are kept for the view, Esc among them.
TEST_F(GraphPrint, KeysTypedDuringAMessageAreKept) {
  struct Case {
    int key;
    std::vector<std::string> labels;  // after the message; empty: the view was left
  };
  const Case cases[] = {
      {key::Right, {"115", "230", "345"}},
      {key::Esc, {}},
  };
  for (const Case& c : cases) {
    next_case();
    add_samples(240);
    settings("HP LaserJet", "LPT2:", "");  // refused at once: LPT2: is not mapped
    std::vector<std::string> labels;
    term.pause_ms(1).keys({key::alt('P')}).pause_ms(500).keys({c.key}).pause_ms(2000);
    term.then([&] { labels = x_labels(); }).keys({key::Esc});
    G_VIEW(t());
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(term.script_done(), c.key != key::Esc);
  }
}

// Rates below zero, endless or no number at all never draw below the axis: on paper the
// legend band under the plot stays blank where the first samples stand, in PostScript (read
// by Ghostscript) as in the raster.
TEST_F(GraphPrint, RatesBelowZeroOrEndlessStayInsideThePlotOnPaper) {
  const double odd[] = {-100, HUGE_VAL, -HUGE_VAL, NAN, -1e300, 1e300, -5, 30};
  for (const char* printer : {"PostScript", "HP LaserJet"}) {
    next_case();
    add_samples(60, [&](int i) { return i <= 8 ? odd[i - 1] : 20.0 + i % 40; });
    settings(printer, "DISK", "C:\\work\\out.prn");
    EXPECT_EQ(print(), "") << printer;
    // Ink in a box of kit units (x0, y0) to (x1, y1).
    std::function<int(int, int, int, int)> ink;
    test::PclPage pcl;
    std::string pgm;
    size_t data = 0;
    int iw = 0, ih = 0;
    const gk::PsPlacement at = gk::ps_placement();
    if (std::string(printer) == "HP LaserJet") {
      pcl = test::read_pcl(read("work/out.prn"), gk::kit_width);
      ASSERT_EQ(pcl.rows.size(), size_t(gk::kit_height));
      ink = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) n += pcl.rows[size_t(gk::raster_row(y))][size_t(x)];
        return n;
      };
    } else {
      const std::string cmd =
          "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r144 "
          "-sPAPERSIZE=a4 -dFIXEDMEDIA -sOutputFile=" +
          path("work/out.pgm") + " " + path("work/out.prn");
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
      pgm = read("work/out.pgm");
      std::istringstream head(pgm);
      std::string magic, line;
      std::getline(head, magic);
      while (head.peek() == '#') std::getline(head, line);
      head >> iw >> ih;
      data = pgm.size() - size_t(iw * ih);
      ink = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) {
            const int px = int(2 * (at.left + x * at.scale));
            const int py = ih - 1 - int(2 * (at.bottom + y * at.scale));
            n += uint8_t(pgm[data + size_t(py * iw + px)]) < 128;
          }
        return n;
      };
    }
    EXPECT_EQ(ink(100, 5, 136, 175), 0) << printer;     // under samples 1 to 8, above the label
    EXPECT_GT(ink(100, 226, 1250, 975), 0) << printer;  // the plot
  }
}

}  // namespace
}  // namespace kr::app
