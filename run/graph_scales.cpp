#include "run/graph_scales.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kr::app {
namespace {

constexpr int labels_per_level = 17;  // 0 and 16 steps; the 17th stands above the frame
constexpr int steps_to_top = 15;      // the highest label inside the frame
constexpr int64_t kb_per_m = 1'024, m_per_g = 1'000;
constexpr double units_per_step = 50;  // a label step of rate, in kit units of height
// The labels stand a step of rate apart, so that each stands at the height of its rate
// (at 49 apart they drifted 2 % under the points they name).
constexpr int y_first = 223, y_step = static_cast<int>(units_per_step);
// The label columns, left and right of the frame (x 99 to 1251): wide enough for labels of
// 4 characters, short of the frame's lines, and above the band's texts (up to y 211: the
// view's X label 230 stands under the right column).
constexpr int left_x0 = 0, left_x1 = 96, right_x0 = 1254, right_x1 = 1349, columns_y0 = 212;

// The label of a rate (a whole number of Kbytes a second) in at most 4 characters.
std::string label_of(int64_t kbs, int level) {
  if (level <= 7 || kbs == 0) return std::to_string(kbs);
  const int64_t m = kbs / kb_per_m;
  if (m < m_per_g) return std::to_string(m) + "M";
  const int64_t tenths = m * 10 / m_per_g;
  std::string g = std::to_string(tenths / 10);
  if (tenths % 10 != 0) g += "." + std::to_string(tenths % 10);
  return g + "G";
}

std::string padded(const std::string& s, int width, bool right_aligned) {
  const std::string blanks(static_cast<size_t>(width) - std::min(s.size(), size_t(width)), ' ');
  return right_aligned ? blanks + s : s + blanks;
}

ScaleLevel stepped(int level, int64_t step) {
  ScaleLevel l;
  l.width = 4;
  for (int k = 0; k < labels_per_level; ++k) {
    const std::string s = label_of(k * step, level);
    l.left += padded(s, l.width, true);
    l.right += padded(s, l.width, false);
  }
  l.data_pc = units_per_step * 100 / 5 / static_cast<double>(step);
  l.top = static_cast<double>(steps_to_top * step);
  return l;
}

ScaleLevel old_level(const char* left, const char* right, int64_t step) {
  ScaleLevel l = stepped(0, step);
  l.left = left;
  l.right = right;
  l.width = 3;
  return l;
}

std::array<ScaleLevel, highest_level> make_levels() {
  constexpr int64_t M = kb_per_m, G = m_per_g * kb_per_m;
  constexpr int64_t steps[] = {100,    200,    500,     M,       2 * M,   5 * M, 10 * M,
                               20 * M, 50 * M, 100 * M, 200 * M, 500 * M, 1 * G, 2 * G};
  std::array<ScaleLevel, highest_level> a{
      old_level("  0  5 10 15 20 25 30 35 40 45 50 55 60 65 70 75 80",
                "0  5  10 15 20 25 30 35 40 45 50 55 60 65 70 75 80 ", 5),
      old_level("  0 10 20 30 40 50 60 70 80 90100110120130140150",
                "0  10 20 30 40 50 60 70 80 90 100110120130140150", 10),
      old_level("  0 20 40 60 80100120140160180200220240260280300320",
                "0  20 40 60 80 100120140160180200220240260280300320", 20),
      old_level("  0 40 80120160200240280320360400440480520560600640",
                "0  40 80 120160200240280320360400440480520560600640", 40),
  };
  for (int i = old_top_level; i < highest_level; ++i)
    a[size_t(i)] = stepped(i + 1, steps[i - old_top_level]);
  return a;
}

}  // namespace

const ScaleLevel& scale_level(int level) {
  static const std::array<ScaleLevel, highest_level> levels = make_levels();
  return levels[size_t(std::clamp<int>(level, lowest_level, highest_level) - 1)];
}

int16_t level_holding(double etr) {
  for (int16_t l = lowest_level; l < highest_level; ++l)
    if (!(scale_level(l).top < etr)) return l;
  return highest_level;
}

int16_t top_level(double highest) {
  return std::max(old_top_level, level_holding(highest));
}

int16_t corrected_level(int level, bool high, int16_t top) {
  const int low = high ? 3 : lowest_level;
  if (level > top) return static_cast<int16_t>(low);
  if (level < low) return top;
  return static_cast<int16_t>(level);
}

int16_t level_for_etr(double etr, int16_t current) {
  if (std::isnan(etr) || etr == 75) return current;
  if (etr < 75) return lowest_level;
  return level_holding(etr);
}

int plotted_value(double etr, int16_t top) {
  if (!std::isfinite(etr) || etr < 0) return 0;
  return static_cast<int>(std::min(std::floor(etr), scale_level(top).top)) * 5;
}

void clear_labels(gk::Kit& kit) {
  gk::CLRWIN(kit, left_x0, columns_y0, left_x1, gk::kit_height - 1);
  gk::CLRWIN(kit, right_x0, columns_y0, right_x1, gk::kit_height - 1);
}

void draw_labels(gk::Kit& kit, int level) {
  const ScaleLevel& l = scale_level(level);
  gk::LABELY(kit, 20, y_first, y_step, l.width, 1, 0, 15, l.left);
  gk::LABELY(kit, 1275, y_first, y_step, l.width, 1, 0, 15, l.right);
}

void show_level(gk::Kit& kit, int level) {
  gk::CLRWIN(kit, 101, 226, 1249, 975);
  clear_labels(kit);
  draw_labels(kit, level);
  gk::DATAPC(kit, scale_level(level).data_pc);
  gk::CLIPWIN(kit, 0, 0, 1349, 975);
}

}  // namespace kr::app
