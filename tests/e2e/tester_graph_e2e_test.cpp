// Graph runs in a real terminal: the answers the terminal gives decide between cells and
// sixel, the keys act while the run goes on, and the text screen comes back whole.
#include <filesystem>
#include <string>

#include "platform/graphics/font.h"
#include "tests/support/frame_glyphs.h"
#include "tests/support/sixel_frame.h"
#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

class GraphRun : public TesterSession {
 protected:
  // Starts the tester with C: mapped to pics/, where the picture goes.
  void start_tester() {
    dir.make_dir("pics");
    pty.start({KR_KRPROG}, (dir.path() / "work").string(),
              {drives() + ";C=" + (dir.path() / "pics").string()});
    ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  }
  void type_into(int item, const std::string& text, const std::string& label) {
    setup_item(item);
    ASSERT_TRUE(wait_text(label)) << pty.dump();
    enter_text(text);
    ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
  }
  // From F:\ to T:\, 1 Kb, the samples given; with an interval, a Non-Variable one of the
  // Frequency list's item given.
  void setup(const std::string& samples, int frequency = 0) {
    menu(2);
    ASSERT_TRUE(pty.wait_for_text_at(7, 23, " Transfer From  ")) << pty.dump();
    type_into(1, "F:\\", "Transfer From:");
    type_into(2, "T:\\", "Transfer To:");
    setup_item(3);
    keys({"Home", "Enter"});  // 1 Kb
    ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
    type_into(4, samples, "Number of Samples:");
    if (frequency > 0) {
      setup_item(5);
      pty.press("Home");
      for (int i = 1; i < frequency; ++i) pty.press("Down");
      pty.press("Enter");
      ASSERT_TRUE(wait_text(" Non-Variable ")) << pty.dump();
      pty.press("Down");  // the first item is Variable
      pty.press("Enter");
      ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
    }
    pty.press("Esc");
    ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  }
  void run_graph() {
    menu(3);
    ASSERT_TRUE(pty.wait_for_text_at(10, 22, " Graph ")) << pty.dump();
    keys({"Down", "Enter"});
  }
  void answered(const char* attributes, bool sixel, int cell_w = 10, int cell_h = 20);
  bool empty(const char* rel) const { return std::filesystem::is_empty(dir.path() / rel); }
};

// What the terminal shows of the sixel images sent so far: each at the cell where the
// cursor stood, on 24 rows (the last row is left free) of cells of the size it answered.
SixelFrame frame_of(const Pty& pty, int cell_w, int cell_h) {
  SixelFrame f(80 * cell_w, 24 * cell_h, cell_w, cell_h);
  for (const Pty::SixelImage& image : pty.sixels()) draw_sixel(f, image.data, image.row, image.col);
  return f;
}

// What the terminal answers decides: device attributes listing 4 get the graph as sixel
// images drawn at the terminal's own cells (the last row left free), others the braille
// cells. The first image is the whole picture; the samples send only what they change,
// and the picture shows the run's legend in the font of the cell's size. Either way the
// text screen comes back whole.
void GraphRun::answered(const char* attributes, bool sixel, int cell_w, int cell_h) {
  pty.answer_queries(attributes,
                     "\x1b[6;" + std::to_string(cell_h) + ";" + std::to_string(cell_w) + "t");
  start_tester();
  setup("3");
  run_graph();
  ASSERT_TRUE(pty.wait_until([&] {
    return sixel ? pty.sixel_images() > 0 && !pty.contains("Main Menu") : pty.contains("Completed");
  })) << pty.dump();
  // The end tone: the run waits for its key.
  ASSERT_TRUE(pty.wait_until([&] { return pty.bells() > 0; })) << pty.dump();
  if (sixel) {
    EXPECT_FALSE(pty.contains("From   :")) << pty.dump();
    const gk::BitmapFont& font = gk::font_for_cell(false, cell_w, cell_h);
    // The legend's rows from the bottom of 24: "Completed" on the status line (y 31), the
    // sample number (y 61), the Samples value (y 91); columns x * 80 / 1350.
    std::string differs;
    ASSERT_TRUE(pty.wait_until([&] {
      const SixelFrame f = frame_of(pty, cell_w, cell_h);
      differs = glyphs_differ(f, font, 23, 48, "Completed", 12, 0);
      return differs.empty();
    })) << differs;
    const SixelFrame f = frame_of(pty, cell_w, cell_h);
    ASSERT_TRUE(f.faults.empty()) << f.faults.front();
    EXPECT_EQ(glyphs_differ(f, font, 22, 38, "Sample :", 15, 0), "");
    EXPECT_EQ(glyphs_differ(f, font, 22, 50, "3", 11, 0), "");
    EXPECT_EQ(glyphs_differ(f, font, 21, 7, "Samples:", 15, 0), "");
    EXPECT_EQ(glyphs_differ(f, font, 21, 16, "3", 11, 0), "");
    const std::string& first = pty.sixels().front().data;
    EXPECT_NE(
        first.find("\"1;1;" + std::to_string(80 * cell_w) + ";" + std::to_string(24 * cell_h)),
        std::string::npos);
    EXPECT_GT(pty.sixels().size(), 3u);
    for (size_t i = 1; i < pty.sixels().size(); ++i)
      EXPECT_LT(pty.sixels()[i].data.size() * 3, first.size()) << "image " << i;
  } else {
    EXPECT_EQ(pty.sixel_images(), 0);
    EXPECT_TRUE(pty.contains("From   :")) << pty.dump();
  }
  pty.press("Space");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_EQ(pty.text(1, 37, 8), "Korvalen");
  EXPECT_TRUE(empty("from"));
  EXPECT_TRUE(empty("to"));
}

TEST_F(GraphRun, ATerminalListingSixelGetsThePicture) {
  answered("\x1b[?62;4;22c", true);
}

TEST_F(GraphRun, ASixelPictureFitsSmallCells) {
  answered("\x1b[?62;4;22c", true, 6, 13);
}

TEST_F(GraphRun, ATerminalWithoutSixelGetsTheCells) {
  answered("\x1b[?62;22c", false);
}

// A terminal that answers nothing is asked once, when the first graph is about to be shown
// (never before the main menu), and shows the cells; the next graph asks no more.
TEST_F(GraphRun, ASilentTerminalIsAskedOnceAtTheFirstGraph) {
  pty.stay_silent();
  start_tester();
  setup("2");
  EXPECT_EQ(pty.questions(), 0);
  for (int run = 1; run <= 2; ++run) {
    run_graph();
    if (run == 2) {  // the first run's results are not saved
      ASSERT_TRUE(wait_text("Save last results ? (y/n)")) << pty.dump();
      pty.type("n");
    }
    ASSERT_TRUE(pty.wait_for_text("Completed")) << run << pty.dump();
    EXPECT_TRUE(pty.contains("From   :")) << pty.dump();
    EXPECT_EQ(pty.sixel_images(), 0);
    EXPECT_EQ(pty.questions(), 2) << run;  // the cell size and the device attributes
    ASSERT_TRUE(pty.wait_until([&] { return pty.bells() >= run; })) << pty.dump();
    pty.press("Space");
    ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  }
}

// Esc typed while the terminal answers reaches the run as a key, and the answers are no keys.
TEST_F(GraphRun, AKeyTypedWhileTheTerminalAnswersIsKept) {
  pty.answer_queries("\x1b[?62;22c", "\x1b[6;20;10t", "\x1b");
  start_tester();
  setup("50", 2);
  run_graph();
  ASSERT_TRUE(wait_text("Quit (Y/N)? ")) << pty.dump();
  EXPECT_EQ(pty.questions(), 2);
  EXPECT_TRUE(pty.contains("From   :")) << pty.dump();
  pty.type("y");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_TRUE(empty("from"));
  EXPECT_TRUE(empty("to"));
}

// The keys of a graph run while it waits between samples of 5 seconds: PgUp and PgDn
// change the scale at once, Esc and N go on, the keypad's + saves the picture after the
// wait, Esc and Y end the run with its records kept and its copies removed.
TEST_F(GraphRun, TheKeysActWhileTheRunGoesOn) {
  start_tester();
  setup("50", 2);
  run_graph();
  ASSERT_TRUE(wait_text("Waiting")) << pty.dump();
  // The top label's columns: 3 characters for the lowest four levels, 4 above them.
  const auto top_label = [&] { return pty.text(1, 1, 5); };
  EXPECT_EQ(top_label(), " 150 ") << pty.dump();  // level 2
  // PgUp makes level 3 at any rate. PgDn from it makes level 2, or the highest level the run
  // reaches once a sample went faster than 523 Kbytes a second, which depends on this
  // machine's disk; either differs from 3. The corrections themselves are tested with a
  // copier of set rates.
  pty.press("PgUp");
  ASSERT_TRUE(pty.wait_until([&] { return top_label() == " 300 "; })) << pty.dump();
  pty.press("PgDn");
  ASSERT_TRUE(pty.wait_until([&] {
    const std::string l = top_label();
    return l != " 300 " && l != "     ";  // blank while the labels are redrawn
  })) << pty.dump();
  pty.press("Esc");
  ASSERT_TRUE(wait_text("Quit (Y/N)? ")) << pty.dump();
  pty.type("n");
  ASSERT_TRUE(pty.wait_until([&] { return !pty.contains("Quit (Y/N)?"); })) << pty.dump();
  pty.press("KeypadPlus");
  const auto picture = dir.path() / "pics" / "krgraph.pcx";
  ASSERT_TRUE(pty.wait_until([&] { return std::filesystem::exists(picture); }, 15000));
  ASSERT_TRUE(wait_text("Waiting")) << pty.dump();
  const std::string cmd =
      "/usr/bin/python3 -c 'import sys; from PIL import Image; "
      "im = Image.open(sys.argv[1]); im.load(); "
      "sys.exit(0 if im.size == (1350, 1000) and im.mode == \"P\" else 1)' " +
      picture.string();
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  pty.press("Esc");
  ASSERT_TRUE(wait_text("Quit (Y/N)? ")) << pty.dump();
  pty.type("y");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_TRUE(empty("from"));
  EXPECT_TRUE(empty("to"));
  EXPECT_GE(read("work/korvalen.dat").size(), 1u);
}

// A terminal made smaller than 80 x 25 during a graph run shows the notice the other
// screens give; grown again, it shows the graph at its new size.
TEST_F(GraphRun, AResizeRedrawsTheGraph) {
  start_tester();
  setup("50", 2);
  run_graph();
  ASSERT_TRUE(wait_text("Waiting")) << pty.dump();
  pty.resize(20, 70);
  ASSERT_TRUE(wait_text("Please make the terminal at least 80 x 25")) << pty.dump();
  pty.resize(30, 100);
  ASSERT_TRUE(pty.wait_until([&] { return pty.text(29).find("Status :") != std::string::npos; }))
      << pty.dump();
  EXPECT_NE(pty.text(24).find("From   :"), std::string::npos) << pty.dump();
  pty.press("Esc");
  ASSERT_TRUE(wait_text("Quit (Y/N)? ")) << pty.dump();
  pty.type("y");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
}

}  // namespace
}  // namespace kr::test
