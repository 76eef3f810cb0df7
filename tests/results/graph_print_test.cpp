// Printing from the graph view: the settings it reads, the messages it gives, the files
// it writes and refuses.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/graphics/pixel_render.h"
#include "tests/support/ghostscript_page.h"
#include "tests/support/graph_view_fixture.h"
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
  std::string print(const std::function<void()>& after = [] {}) {
    std::string message;
    term.pause_ms(1).keys({key::alt('P')});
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

}  // namespace
}  // namespace kr::app
