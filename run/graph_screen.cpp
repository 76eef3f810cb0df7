#include "run/graph_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/clock/calendar.h"
#include "platform/graphics/kit.h"
#include "platform/text/number_format.h"
#include "run/graph_scales.h"
#include "run/run_leg.h"

namespace kr::app {

namespace {

std::string frequency(const Tester& t) {
  if (t.SNC.INTERVALS == 0) return "Continuous";
  return std::to_string(t.SNC.INTERVALS) +
         (t.SNC.RANDOMIZE != 0 ? " - (Variable)" : " - (Non Variable)");
}

std::string multi_file(const Tester& t) {
  if (t.g.cur_fill_cache == 1 && t.SNC.CACHE_HITS != 0)
    return " Yes - " + std::to_string(t.SNC.CACHE_HITS) + " Files";
  return "Off";
}

// The size, and the block size when it is not the one old results mean.
std::string size_text(const Tester& t) {
  if (t.g.cur_block_size == default_block_size) return std::to_string(t.SNC.FS_SIZE) + " Bytes";
  return std::to_string(t.SNC.FS_SIZE) + " B, Block " + block_size_text(t.g.cur_block_size);
}

void legend(Tester& t) {
  gk::Kit& k = t.kit;
  const std::string setup[][2] = {
      {"From   :", std::string(t.SNC.A_DRVPATH.clipped())},
      {"To     :", std::string(t.SNC.B_DRVPATH.clipped())},
      {"Size   :", size_text(t)},
      {"Samples:", std::to_string(t.SNC.ITERATIONS)},
      {"Freq.  :", frequency(t)},
  };
  int y = 181;
  for (const auto& [name, value] : setup) {
    gk::SAYSTRING(k, 100, y, 17, 0, 15, name);
    gk::SAYSTRING(k, 260, y, 17, 0, 11, value);
    y -= 30;
  }
  gk::SAYSTRING(k, 100, 31, 17, 0, 15, "Multi-File:");
  gk::SAYSTRING(k, 310, 31, 17, 0, 11, multi_file(t));
  const char* names[] = {"Start  :", "Finish :", "Time   :", "E.T.R. :", "Sample :", "Status :"};
  y = 181;
  for (const char* name : names) {
    gk::SAYSTRING(k, 630, y, 1, 0, 15, name);
    y -= 30;
  }
  gk::SAYSTRING(k, 1000, 181, 1, 0, 14, "PgUp= +Y Scale");
  gk::SAYSTRING(k, 1000, 151, 1, 0, 14, "PgDn= -Y Scale");
  gk::SAYSTRING(k, 1000, 121, 1, 0, 14, "Esc =  Quit");
  gk::SAYSTRING(k, 1175, 1, 0, 0, 14, "Korvalen");
  gk::SAYSTRING(k, 675, 600, 64, 8, 14, "- X Axis = Number of Samples       -");
  gk::SAYSTRING(k, 675, 570, 64, 8, 14, "- Y Axis = Effective Transfer Rate -");
  if (t.g.schedule_on == 1) show_schedule_line(t);
}

}  // namespace

void SCALE(Tester& t, int16_t& level) {
  level = corrected_level(level, t.g.etr_high != 0, t.g.etr_top_level);
  show_level(t.kit, level);
}

void draw_graph_screen(Tester& t) {
  gk::Kit& k = t.kit;
  if (const int mode = gk::GETVIDEO(k, 0); mode == 6 || mode == 7) {
    gk::SETVIDEO(k, mode);
    gk::SETHIRES(k, 0);
  }
  gk::DATARESET(k);
  gk::LOADCSET(k, 0, "standard.chr");
  gk::LOADCSET(k, 1, "small.chr");
  gk::SETPAL(k, 1, 0, 0);
  gk::TIMEGRAPH(k, 1250, 225, 5, 230, 2062, 0, 0, 0);
  draw_labels(k, 2);
  gk::XYAXES(k, 99, 225, 1152, 755, 0, 0, 88, 15);
  gk::CLIPWIN(k, 0, 0, 1348, 975);
  legend(t);
}

void show_schedule_line(Tester& t) {
  Clock& c = t.p.clock();
  gk::SAYSTRING(t.kit, 100, 1, 1, 0, 12,
                "Start " + format_date(t.g.start_date) + " at " + format_time_ampm(t.g.start_time) +
                    " -- Currently " + format_date(c.today()) + " " +
                    format_time_ampm(c.clock_value()));
}

void show_status(Tester& t, const char* word) {
  gk::SAYSTRING(t.kit, 790, 31, 1, 0, 12, word);
}

// The E.T.R. whole: a number cut to fit would be a wrong number.
std::string etr_text(double etr) {
  if (!std::isfinite(etr) || etr < 0) return "0";
  return std::to_string(static_cast<int64_t>(etr));
}

// As the run box shows them, without its leading blanks: the field's eight cells are
// cleared first, so the value never runs into the key legend.
std::string seconds_text(double seconds) {
  const std::string s = format_fixed(seconds, 7, 2);
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

void show_graph_sample(Tester& t, const LegFigures& f, int32_t sample) {
  gk::Kit& k = t.kit;
  if (f.etr > high_rate) t.g.etr_high = 1;
  // The keys reach the level that holds the highest rate so far, and the point is drawn
  // up to its top.
  if (std::isfinite(f.etr)) t.g.etr_top_level = std::max(t.g.etr_top_level, top_level(f.etr));
  gk::TIMEDATA(k, plotted_value(f.etr, t.g.etr_top_level), 0, 0, 0);
  gk::SAYSTRING(k, 790, 181, 1, 0, 11, format_time_seconds(f.start));
  gk::SAYSTRING(k, 790, 151, 1, 0, 11, format_time_seconds(f.finish));
  gk::CLRLINE(k, 810, 121, 8);
  gk::SAYSTRING(k, 810, 121, 1, 0, 11, seconds_text(f.seconds));
  gk::SAYSTRING(k, 810, 91, 1, 0, 11, "     ");
  // Blank-padded over the cells a longer value before it took.
  std::string etr = etr_text(f.etr);
  etr.resize(std::max<size_t>(etr.size(), 8), ' ');
  gk::SAYSTRING(k, 810, 91, 1, 0, 11, etr);
  gk::SAYSTRING(k, 830, 61, 1, 0, 11, std::to_string(sample));
}

}  // namespace kr::app
