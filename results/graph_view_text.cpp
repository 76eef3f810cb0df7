// CHANGE_TEXT: the regions of the graph view's legend band.
#include <string>

#include "platform/clock/calendar.h"
#include "platform/text/number_format.h"
#include "results/graph_view.h"

namespace kr::app {
namespace {

void stats_legend(gk::Kit& k) {
  gk::SAYSTRING(k, 140, 91, 17, 0, 11, "Std. Dev. :");
  gk::DRAWLINE(k, 350, 100, 490, 100, 0, 0, 11);
  gk::SAYSTRING(k, 140, 61, 17, 0, 11, "Mean      :");
  gk::DRAWLINE(k, 350, 70, 490, 70, 0, 0, 10);
  gk::SAYSTRING(k, 140, 31, 17, 0, 11, "Std. Dev. :");
  gk::DRAWLINE(k, 350, 40, 490, 40, 0, 0, 11);
}

void key_legend(gk::Kit& k) {
  const char* keys[] = {"PgUp = +Y Scale", "PgDn = -Y Scale", "Right= +X Scale", "Left = -X Scale",
                        "Esc  = Quit"};
  // Rows step down by 30 from 151, so the fifth, at i = 4, lands at 31; the loop bound of 5 has to
  // follow the length of keys.
  for (int i = 0; i < 5; ++i) gk::SAYSTRING(k, 900, 151 - 30 * i, 1, 0, 14, keys[i]);
}

void comment(Tester& t) {
  const std::string_view all = t.SNC.COMMENTS.view();
  // Cuts the comment into 50-character slices: line(0) is characters 0 to 49, line(3) is 150 to
  // 199. The view has to reach 150 characters, since substr throws when the start lies past the
  // end.
  const auto line = [&](int i) { return std::string(clip(all.substr(size_t(50 * i), 50))); };
  if (line(1).empty()) {
    gk::SAYSTRING(t.kit, 675, 110, 0, 8, 14, line(0));
    return;
  }
  for (int i = 0; i < 4; ++i) gk::SAYSTRING(t.kit, 200, 151 - 30 * i, 1, 0, 14, line(i));
}

// A rate of the legend in at most 8 characters: a tenth while it fits, else whole.
std::string rate_text(double kbs) {
  const std::string tenths = fixed_digits(kbs, 1);
  return tenths.size() <= 8 ? tenths : fixed_digits(kbs, 0);
}

// Right of the sample lines, inside the statistics legend that CHANGE_TEXT(1) clears.
constexpr int values_x = 495, value_width = 9;

std::string block_legend(int32_t bytes) {
  return "Block " + block_size_text(bytes);
}
constexpr int block_x = 480;

}  // namespace

void stats_values(Tester& t) {
  gk::Kit& k = t.kit;
  // The series holds each rate times 5.
  const gk::SeriesStats s = gk::series_stats(k);
  std::string mean, plus, minus;
  if (s.count > 0) {
    mean = rate_text(s.mean / 5);
    plus = "+" + rate_text(s.deviation / 5);
    minus = "-" + rate_text(s.deviation / 5);
  }
  // Blank-padded over a longer figure of the page before.
  const auto put = [&](int y, std::string text) {
    text.resize(value_width, ' ');
    gk::SAYSTRING(k, values_x, y, 17, 0, 11, text);
  };
  put(91, plus);
  put(61, mean);
  put(31, minus);
}

void CHANGE_TEXT(Tester& t, int n) {
  gk::Kit& k = t.kit;
  switch (n) {
    case 1:
      gk::CLRWIN(k, 140, 10, 650, 120);
      break;
    case 2:
      stats_legend(k);
      if (t.g.view_stats_on) stats_values(t);
      break;
    case 3:
      gk::CLRWIN(k, 700, 35, 1375, 170);
      break;
    case 4:
      key_legend(k);
      break;
    case 5:
      comment(t);
      break;
    case 6:
      gk::CLRWIN(k, 140, 10, 650, 170);
      // The block size reaches past the part cleared above.
      if (t.g.cur_block_size != default_block_size)
        gk::CLRLINE(k, block_x, 121, static_cast<int>(block_legend(t.g.cur_block_size).size()));
      break;
    case 7:
      gk::CLRWIN(k, 140, 35, 1375, 170);
      break;
    case 8:
      // The name without its padding: its blanks would blot out the key legend beside it.
      gk::SAYSTRING(k, 140, 151, 17, 0, 11, "File Name :" + std::string(t.SNC.SAVED_AS.clipped()));
      gk::SAYSTRING(k, 140, 121, 17, 0, 11, "Run Date  :" + format_date(t.SNC.RUN_DATE));
      // Only a block size other than the one old results mean is told.
      if (t.g.cur_block_size != default_block_size)
        gk::SAYSTRING(k, block_x, 121, 17, 0, 11, block_legend(t.g.cur_block_size));
      break;
  }
}

}  // namespace kr::app
