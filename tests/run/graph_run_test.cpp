// The graph run: the kit's calls in order, the scale, the screen it shows, its keys, and
// how it meets failed copies, pictures it cannot write and quits before its start.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/updconfig.h"
#include "platform/graphics/pcx.h"
#include "platform/graphics/pixel_render.h"
#include "run/graph_scales.h"
#include "tests/support/graph_run_fixture.h"
#include "tests/support/pillow_dump.h"

namespace kr::test {
namespace {

using app::G_DO_IT;

constexpr int32_t kb100 = 102'400;  // 100 Kbytes: a leg of 1 second is 100 Kbytes a second

RunSetup graph_setup(int32_t samples = 3) {
  RunSetup s;
  s.iterations = samples;
  s.size = kb100;
  return s;
}

TEST_F(GraphRunTest, TheKitIsCalledInTheOrderOfTheRun) {
  configure(graph_setup());
  copier->durations_ms = {1000, 500, 1000};  // 100, 200 and 100 Kbytes a second
  end_key();
  G_DO_IT(t());
  EXPECT_TRUE(in_order({
      "GETVIDEO(0)",
      "SETVIDEO(6)",
      "SETHIRES(0)",
      "DATARESET()",
      "LOADCSET(0, \"standard.chr\")",
      "LOADCSET(1, \"small.chr\")",
      "SETPAL(1, 0, 0)",
      "TIMEGRAPH(1250, 225, 5, 230, 2062, 0, 0, 0)",
      "LABELY(20, 223, 50, 3, 1, 0, 15, \"  0 10 20 30 40 50 60 70 80 90100110120130140150\")",
      "LABELY(1275, 223, 50, 3, 1, 0, 15, \"0  10 20 30 40 50 60 70 80 90 100110120130140150\")",
      "XYAXES(99, 225, 1152, 755, 0, 0, 88, 15)",
      "CLIPWIN(0, 0, 1348, 975)",
      "SAYSTRING(100, 181, 17, 0, 15, \"From   :\")",
      "SAYSTRING(260, 181, 17, 0, 11, \"C:\\from\\\")",
      "SAYSTRING(260, 121, 17, 0, 11, \"102400 Bytes\")",
      "SAYSTRING(260, 91, 17, 0, 11, \"3\")",
      "SAYSTRING(260, 61, 17, 0, 11, \"Continuous\")",
      "SAYSTRING(310, 31, 17, 0, 11, \"Off\")",
      "SAYSTRING(675, 570, 64, 8, 14, \"- Y Axis = Effective Transfer Rate -\")",
      "CLRLINE(90, 1, 56)",
      "TIMEDATA(500, 0, 0, 0)",
      "SAYSTRING(790, 181, 1, 0, 11, \"10:00:00\")",
      "SAYSTRING(790, 151, 1, 0, 11, \"10:00:01\")",
      "CLRLINE(810, 121, 8)",
      "SAYSTRING(810, 121, 1, 0, 11, \"1.00\")",
      "SAYSTRING(810, 91, 1, 0, 11, \"     \")",
      "SAYSTRING(810, 91, 1, 0, 11, \"100     \")",
      "SAYSTRING(830, 61, 1, 0, 11, \"1\")",
      "SAYSTRING(790, 31, 1, 0, 12, \"Waiting\")",
      "SAYSTRING(790, 31, 1, 0, 12, \"Running\")",
      "TIMEDATA(1000, 0, 0, 0)",
      // The third sample sets the scale from the second's 200 Kbytes a second.
      "CLRWIN(101, 226, 1249, 975)",
      "LABELY(20, 223, 50, 3, 1, 0, 15, "
      "\"  0 20 40 60 80100120140160180200220240260280300320\")",
      "DATAPC(50)",
      "CLIPWIN(0, 0, 1349, 975)",
      "TIMEDATA(500, 0, 0, 0)",
      "SAYSTRING(790, 31, 1, 0, 12, \"Completed\")",
      "SETTEXT()",
  })) << ::testing::PrintToString(calls);
  EXPECT_EQ(calls_of("TIMEDATA").size(), 3u);
  EXPECT_EQ(records().size(), 3u);
  EXPECT_FALSE(exists("to/}@1kb.llf"));  // the run's copies are removed
  EXPECT_FALSE(term.graph_on());
  EXPECT_EQ(t().g.graph_mode, 0);
}

// The scale runs at the third sample even when the level stays: the first points go.
TEST_F(GraphRunTest, TheThirdSampleRedrawsTheScaleEvenWhenTheLevelStays) {
  configure(graph_setup(4));
  copier->durations_ms = {1000};  // 100 Kbytes a second: level 2 stays
  end_key();
  G_DO_IT(t());
  // The plot, then the label columns beside the frame.
  EXPECT_EQ(calls_of("CLRWIN"),
            (std::vector<std::string>{"CLRWIN(101, 226, 1249, 975)", "CLRWIN(0, 212, 96, 999)",
                                      "CLRWIN(1254, 212, 1349, 999)"}));
  EXPECT_EQ(calls_of("DATAPC"), std::vector<std::string>{"DATAPC(100)"});
  ASSERT_NE(t().kit.list.time_graph(), nullptr);
  const auto& ys = t().kit.list.time_graph()->ys;
  EXPECT_EQ(std::count_if(ys.begin(), ys.end(), [](auto y) { return y.has_value(); }),
            2);  // samples 3 and 4
}

// The heights of the time graph's points standing, oldest first, with their slots.
std::vector<std::pair<size_t, int>> standing(const gk::Kit& kit) {
  std::vector<std::pair<size_t, int>> out;
  if (const gk::TimeGraph* g = kit.list.time_graph())
    for (size_t i = 0; i < g->ys.size(); ++i)
      if (g->ys[i]) out.emplace_back(i, *g->ys[i]);
  return out;
}

// Every scale change, the third sample's or a key's, removes every point drawn so far, those
// above the band too (200 Kbytes a second at level 2 lies over its top), so the next point
// never joins one at the top of the frame.
TEST_F(GraphRunTest, AScaleChangeRemovesEveryPointDrawnSoFar) {
  struct Case {
    int32_t samples;
    int pg_up_after;  // the sample after which PgUp is typed; 0 for none
    std::vector<std::pair<size_t, int>> points;
  } cases[] = {
      // 200 Kbytes a second: level 3 (50 %) from the third sample on.
      {4, 0, {{2, 725}, {3, 725}}},
      // PgUp after the fourth: level 4 (25 %) for the fifth and sixth.
      {6, 4, {{4, 475}, {5, 475}}},
  };
  for (const Case& c : cases) {
    configure(graph_setup(c.samples));
    copier->calls.clear();
    copier->durations_ms = {500};
    copier->before = [&](size_t leg) {
      if (int(leg) == c.pg_up_after - 1) term.keys({key::PgUp});
      if (int(leg) == c.samples - 1) end_key();
    };
    G_DO_IT(t());
    EXPECT_EQ(standing(t().kit), c.points) << c.samples << " samples";
  }
}

// A run at today's rates draws its line inside the frame, below the top label, at the height
// of the label naming its rate; the cells show it on that label's row.
TEST_F(GraphRunTest, TodaysRatesAreDrawnAtTheirLabels) {
  struct Case {
    int32_t size;
    int64_t ms;
    const char* label;  // the label naming the rate, as its field shows it
    int k;              // its place from 0
    const char* top;
  } cases[] = {
      {102'400, 1000, "100", 10, "150"},     // 100 Kbytes a second
      {460'800, 100, "4500", 9, "7500"},     // a 40 Mbit/s share
      {2'883'584, 250, " 11M", 11, " 15M"},  // 100 Mbit/s
      {2'883'584, 25, "110M", 11, "150M"},   // 1 Gbit/s
      {4'194'304, 10, "400M", 8, "750M"},    // a local disk
      {2'097'152, 1, "  2G", 10, "  3G"},    // 2,048,000 Kbytes a second
  };
  for (const Case& c : cases) {
    RunSetup s = graph_setup(4);
    s.size = c.size;
    configure(s);
    copier->calls.clear();
    copier->durations_ms = {c.ms};
    end_key();
    G_DO_IT(t());
    const auto points = standing(t().kit);
    ASSERT_EQ(points.size(), 2u) << c.label;  // the third and fourth samples
    for (const auto& [slot, y] : points) EXPECT_NEAR(y, 225 + 50 * c.k, 1) << c.label;
    // The level's labels: the rate's and the top one inside the frame, right-aligned.
    const auto label_row = [&](const std::string& label) {
      for (int r = 1; r <= 18; ++r)
        if (graph_row(r).substr(1, label.size()) == label) return r;
      return 0;
    };
    EXPECT_EQ(label_row(c.top), 1) << c.label;
    const int row = label_row(c.label);
    ASSERT_GT(row, 1) << c.label;
    // The cells of the third and fourth samples (x 115 and 120) on the label's row.
    for (const int x : {115, 120}) {
      const int col = x * 80 / 1350 + 1;
      EXPECT_EQ(fg_of(graph_attr(row, col)), pc::yellow) << c.label << " row " << row;
    }
  }
}

// After scale changes between labels of 3 and of 4 characters, every label stands whole
// and once: the label columns hold the last level's labels alone, pixel for pixel.
TEST_F(GraphRunTest, EveryLabelIsDrawnWholeAndOnceAfterEachScaleChange) {
  RunSetup s = graph_setup(5);
  s.size = 1000 * 1024;  // 1000 Kbytes a second: level 5 at the third sample
  configure(s);
  copier->before = [&](size_t leg) {
    if (leg == 3) term.keys({key::PgDn});  // after the fourth: level 4
    if (leg == 4) end_key();
  };
  G_DO_IT(t());
  EXPECT_TRUE(in_order({"DATAPC(10)", "DATAPC(25)"})) << ::testing::PrintToString(calls);
  gk::Kit fresh;
  fresh.driver_loaded = true;
  gk::SETVIDEO(fresh, gk::GETVIDEO(fresh, 0));
  gk::SETHIRES(fresh, 0);
  gk::CLIPWIN(fresh, 0, 0, 1349, 975);
  app::draw_labels(fresh, 4);
  const gk::Raster run = gk::render_pixels(t().kit.list, 1),
                   want = gk::render_pixels(fresh.list, 1);
  int ink = 0;
  for (int y = 200; y < gk::kit_height; ++y)
    for (const auto& [x0, x1] : {std::pair{0, 97}, {1253, 1350}})
      for (int x = x0; x < x1; ++x) {
        const int row = gk::raster_row(y);
        ASSERT_EQ(run.at(x, row), want.at(x, row)) << x << "," << y;
        ink += want.at(x, row) != 0;
      }
  EXPECT_GT(ink, 0);
  int labels = 0;
  for (const gk::Op& op : t().kit.list.ops())
    if (const auto* x = std::get_if<gk::Text>(&op); x && (x->x0 == 20 || x->x0 == 1275)) {
      ++labels;
      EXPECT_EQ(x->box().y1 - x->box().y0, gk::char_height) << x->text;  // not cut
    }
  EXPECT_EQ(labels, 2 * 16);  // 0 to 600 at each side
}

TEST_F(GraphRunTest, FewerThanThreeSamplesNeverChangeTheScale) {
  configure(graph_setup(2));
  end_key();
  G_DO_IT(t());
  EXPECT_TRUE(calls_of("DATAPC").empty());
  EXPECT_TRUE(calls_of("CLRWIN").empty());
}

// A key typed during the second copy is taken at the check just before the third sample
// sets the scale: it steps from the level that sets, drawn once, and is neither replaced
// unseen nor lost; a run that ends at the second sample takes it on its own.
TEST_F(GraphRunTest, AKeyBeforeTheThirdSamplesChoiceStepsFromIt) {
  struct Case {
    int32_t samples;
    int key;
    std::vector<std::string> scales;
  } cases[] = {
      {3, key::PgUp, {"DATAPC(25)"}},   // 200 Kbytes a second sets 3; PgUp makes 4
      {3, key::PgDn, {"DATAPC(100)"}},  // 3 - 1 is 2
      {2, key::PgUp, {"DATAPC(50)"}},   // no third sample: 2 + 1 is 3
  };
  for (const Case& c : cases) {
    configure(graph_setup(c.samples));
    calls.clear();
    copier->calls.clear();
    copier->durations_ms = {500};
    copier->before = [&](size_t leg) {
      if (leg == 1) term.keys({c.key});
      if (int(leg) == c.samples - 1) end_key();
    };
    G_DO_IT(t());
    EXPECT_EQ(calls_of("DATAPC"), c.scales) << c.samples << " samples, key " << c.key;
  }
}

// A rate over 523 keeps PgUp and PgDn on level 3 and up. Up to 600 the point is drawn at
// most at 600 and level 4 is the top, as with the old scales; a higher rate raises the top
// to the level holding it, and the point to its rate.
TEST_F(GraphRunTest, HighRatesKeepTheUpperLevelsAndRaiseTheTop) {
  struct Case {
    int32_t size;  // bytes a sample, in 1 second, then in 10
    std::string first_point;
    std::vector<std::string> scales;  // PgUp at the first key check, the third sample's level
  } cases[] = {
      {590 * 1024, "TIMEDATA(2950, 0, 0, 0)", {"DATAPC(50)", "DATAPC(25)"}},   // 2 becomes 4
      {1000 * 1024, "TIMEDATA(5000, 0, 0, 0)", {"DATAPC(50)", "DATAPC(10)"}},  // 2 becomes 5
  };
  for (const Case& c : cases) {
    RunSetup s = graph_setup(3);
    s.size = c.size;
    configure(s);
    calls.clear();
    copier->calls.clear();
    copier->durations_ms = {1000, 10'000};
    term.keys({key::PgUp});  // at the first key check
    end_key();
    G_DO_IT(t());
    ASSERT_FALSE(calls_of("TIMEDATA").empty());
    EXPECT_EQ(calls_of("TIMEDATA")[0], c.first_point);
    EXPECT_EQ(t().g.etr_high, 1);
    EXPECT_EQ(calls_of("DATAPC"), c.scales) << c.first_point;
  }
}

// The E.T.R. shows whole, however many digits it has (12,345 is not cut to 1234).
TEST_F(GraphRunTest, TheRateShowsWholeWithItsFractionDropped) {
  RunSetup s = graph_setup(1);
  s.size = 12'345 * 1024 + 512;
  configure(s);
  end_key();
  G_DO_IT(t());
  EXPECT_TRUE(in_order({"SAYSTRING(810, 91, 1, 0, 11, \"12345   \")"}));
  EXPECT_NE(graph_find("12345").first, 0);
}

TEST_F(GraphRunTest, PgUpAndPgDnDuringAWaitChangeTheScale) {
  RunSetup s = graph_setup(2);
  s.intervals = 10;
  configure(s);
  term.pause_ms(2000).keys({key::PgUp}).pause_ms(2000).keys({key::PgDn, key::PgDn});
  end_key();
  G_DO_IT(t());
  // 2 + 1 is 3; the second PgDn was typed with the first and goes with it: 3 - 1 is 2.
  EXPECT_EQ(calls_of("DATAPC"), (std::vector<std::string>{"DATAPC(50)", "DATAPC(100)"}));
}

// Keys typed while a copy runs wait for the key check after it: each acted on once.
TEST_F(GraphRunTest, KeysTypedDuringACopyAreNeitherLostNorDoubled) {
  struct Case {
    std::initializer_list<int> keys;
    std::vector<std::string> scales;
  } cases[] = {
      {{key::PgUp}, {"DATAPC(50)"}},
      {{key::PgDn}, {"DATAPC(200)"}},
      {{key::PgUp, key::PgUp}, {"DATAPC(50)"}},  // the check takes one key; the rest go
  };
  for (const Case& c : cases) {
    configure(graph_setup(2));  // continuous: the first key read is the check's
    calls.clear();
    term.keys(c.keys);
    end_key();
    G_DO_IT(t());
    EXPECT_EQ(calls_of("DATAPC"), c.scales);
  }
}

TEST_F(GraphRunTest, EscAndNClearsTheQuestionAndTheRunGoesOn) {
  RunSetup s = graph_setup(2);
  s.intervals = 10;
  configure(s);
  term.pause_ms(1000).keys({key::Esc}).pause_ms(100).type("n");
  end_key();
  G_DO_IT(t());
  EXPECT_TRUE(
      in_order({"SAYSTRING(675, 250, 16, 8, 14, \"Quit (Y/N)? \")", "GETSTRING(0, 150, 0, 1, 14)",
                "CLRLINE(490, 250, 24)", "SAYSTRING(790, 31, 1, 0, 12, \"Completed\")"}));
  EXPECT_EQ(records().size(), 2u);
}

TEST_F(GraphRunTest, EscAndYAbandonsTheRunKeepingItsRecords) {
  RunSetup s = graph_setup(5);
  s.intervals = 10;
  configure(s);
  term.pause_ms(1000).keys({key::Esc}).pause_ms(100).type("y");
  EXPECT_THROW(G_DO_IT(t()), app::Restart);
  EXPECT_EQ(records().size(), 1u);
  EXPECT_EQ(stored_config().ACT_ITERS, 1);
  EXPECT_FALSE(exists("from/}@1kb.llf"));
  EXPECT_FALSE(exists("to/}@1kb.llf"));
  EXPECT_FALSE(term.graph_on());
  EXPECT_EQ(calls.back(), "SETTEXT()");
}

// Quitting while waiting for a scheduled start leaves the saved results as they were: the
// updates that mark them replaced come when the run begins.
TEST_F(GraphRunTest, QuittingBeforeAScheduledStartLeavesTheSavedResultsAlone) {
  configure(graph_setup(2));
  app::UPDCONFIG(t(), "do_it", "saved");
  const app::SncRecord before = stored_config();
  t().g.schedule_on = 1;
  t().g.start_date = clock.today();
  t().g.start_time = clock.clock_value() + 3 * 6000;
  term.pause_ms(70'000).keys({'x'}).pause_ms(100).type("y");  // any key asks here
  EXPECT_THROW(G_DO_IT(t()), app::Restart);
  const app::SncRecord after = stored_config();
  EXPECT_EQ(after.RESULTS_NAME.clipped(), before.RESULTS_NAME.clipped());
  EXPECT_EQ(after.RUN_DATE, before.RUN_DATE);
  // The schedule line was drawn again when the minute turned.
  EXPECT_GE(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) {
                            return c.rfind("SAYSTRING(100, 1, 1, 0, 12, \"Start ", 0) == 0;
                          }),
            2);
}

// After a failed copy the graph comes back when the stop box closes, and a failed leg is
// plotted as 0.
TEST_F(GraphRunTest, AFailedCopyShowsTheStopBoxThenTheGraphAgain) {
  configure(graph_setup(2));
  copier->real = true;
  copier->before = [&](size_t leg) {
    if (leg == 0) std::filesystem::remove(path("from/}@1kb.llf"));
    if (leg == 1) write(from_host(graph_setup()) + "}@1kb.llf", load);
  };
  bool graph_during_box = true;
  term.pause_ms(1).then([&] { graph_during_box = term.graph_on(); }).keys({key::Enter});
  end_key();
  G_DO_IT(t());
  EXPECT_FALSE(graph_during_box);
  EXPECT_TRUE(in_order({"SETTEXT()", "TIMEDATA(0, 0, 0, 0)", "TIMEDATA(500, 0, 0, 0)",
                        "SAYSTRING(790, 31, 1, 0, 12, \"Completed\")"}));
  EXPECT_NE(graph_find("Completed").first, 0);
}

TEST_F(GraphRunTest, KeypadPlusSavesTheScreenAsAPicture) {
  RunSetup s = graph_setup(2);
  s.intervals = 10;
  configure(s);
  term.pause_ms(1000).keys({key::KeypadPlus});
  end_key();
  G_DO_IT(t());
  ASSERT_TRUE(exists("krgraph.pcx"));  // C: is the root of the test's tree
  EXPECT_TRUE(in_order({"TIMEDATA(500, 0, 0, 0)",
                        "PICWRITE(0, 0, 1350, 1000, 0, \"" + path("krgraph.pcx") + "\")",
                        "TIMEDATA(500, 0, 0, 0)"}));
}

// The picture Pillow reads is the screen at the moment of the key, pixel for pixel.
TEST_F(GraphRunTest, ThePictureReadByPillowIsTheScreen) {
  RunSetup s = graph_setup(2);
  s.intervals = 10;
  configure(s);
  gk::Raster at_save;
  copier->before = [&](size_t leg) {
    if (leg == 1) at_save = gk::render_pixels(t().kit.list, 1);  // nothing drawn since
  };
  term.pause_ms(1000).keys({key::KeypadPlus});
  end_key();
  G_DO_IT(t());
  write("dump.py", pillow_dump);
  const std::string cmd =
      "/usr/bin/python3 " + path("dump.py") + " " + path("krgraph.pcx") + " " + path("dump.bin");
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string got = read("dump.bin");
  const std::string head = "PCX P 1350 1000\n";
  ASSERT_EQ(got.substr(0, head.size()), head);
  EXPECT_TRUE(got.substr(head.size() + 48) ==
              std::string(at_save.pixels.begin(), at_save.pixels.end()));
}

// A picture that cannot be written beeps twice and says so on the bottom line for a
// moment, and the run goes on.
TEST_F(GraphRunTest, APictureThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  RunSetup s = graph_setup(2);
  s.intervals = 10;
  configure(s);
  std::filesystem::create_directory(path("krgraph.pcx"));  // no file can take its place
  std::pair<int, int> notice{0, 0};
  term.pause_ms(1000).keys({'+'}).pause_ms(9500).then(
      [&] { notice = graph_find("Picture not saved: "); });
  end_key();
  const size_t sounds = con.sounds().size();
  G_DO_IT(t());
  EXPECT_EQ(notice.first, 25);
  EXPECT_EQ(con.sounds().size() - sounds, 3u);  // two beeps, then the end tone
  EXPECT_EQ(records().size(), 2u);
  EXPECT_EQ(graph_find("Picture not saved: ").first, 0);  // gone after the moment
}

// The graph screen at 80 x 25: every text on its own cells in its colours.
TEST_F(GraphRunTest, TheGraphScreenAt80x25) {
  configure(graph_setup(1));
  end_key();
  G_DO_IT(t());
  struct Want {
    const char* text;
    int row, col;
    uint8_t fg;
  } wants[] = {
      {"From   :", 19, 7, pc::white},         {"C:\\from\\", 19, 16, pc::light_cyan},
      {"Multi-File:", 24, 7, pc::white},      {"Start  :", 19, 38, pc::white},
      {"Status :", 24, 38, pc::white},        {"Completed", 24, 48, pc::light_red},
      {"PgUp= +Y Scale", 19, 60, pc::yellow}, {"Korvalen", 25, 67, pc::yellow},
  };
  for (const Want& w : wants) {
    EXPECT_EQ(graph_find(w.text), std::make_pair(w.row, w.col)) << w.text;
    EXPECT_EQ(fg_of(graph_attr(w.row, w.col)), w.fg) << w.text;
  }
  EXPECT_EQ(term.graph().rows, 25);
}

TEST_F(GraphRunTest, ALargerTerminalGivesTheGraphMoreCellsAndAResizeRedrawsIt) {
  configure(graph_setup(2));
  term.set_traits({true, 16, 40, 120});
  std::pair<int, int> before_resize{0, 0};
  term.then([&] {
    before_resize = graph_find("From   :");
    term.resize(30, 100);
  });
  end_key();
  G_DO_IT(t());
  EXPECT_EQ(before_resize.first, 34);  // the band below the axis keeps its rows at the bottom
  EXPECT_EQ(term.graph().rows, 30);
  EXPECT_EQ(term.graph().cols, 100);
  EXPECT_EQ(graph_find("From   :").first, 24);
  EXPECT_NE(graph_find("Completed").first, 0);
}

}  // namespace
}  // namespace kr::test

namespace kr::test {
namespace {

// A graph run until a scheduled end stops at the largest sample number its results hold,
// as the text run does (a limit of 6 here, to keep the test short).
class GraphRunLimit : public GraphRunTest {
 protected:
  void SetUp() override {
    limited = app::tester_variant();
    limited.max_samples = 6;
    variant = &limited;
    GraphRunTest::SetUp();
  }
  app::Variant limited = app::tester_variant();
};

TEST_F(GraphRunLimit, AScheduledEndRunStopsAtTheLargestSampleNumber) {
  configure(graph_setup(1));
  t().g.end_date = clock.today() + 400;
  t().g.end_time = clock_value_of(10, 0);
  end_key();
  app::G_DO_IT(t());
  ASSERT_EQ(records().size(), 6u);
  EXPECT_EQ(records().back().RECNO, 6);
  EXPECT_EQ(stored_config().ACT_ITERS, 6);
  EXPECT_EQ(calls_of("TIMEDATA").size(), 6u);
}

}  // namespace
}  // namespace kr::test
