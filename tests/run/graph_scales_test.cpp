// The scale levels of the graph screens: their labels and data percentages, the level a
// rate chooses, the levels PgUp and PgDn reach, and what the time graph plots.
#include "run/graph_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kr::app {
namespace {

constexpr double M = 1024, G = 1000 * M;

// A label read back as a rate: digits, then M (1,024 Kbytes a second) or G (1,000 M).
double rate_of(std::string label) {
  while (!label.empty() && label.back() == ' ') label.pop_back();
  while (!label.empty() && label.front() == ' ') label.erase(0, 1);
  double unit = 1;
  if (!label.empty() && label.back() == 'M') unit = M;
  if (!label.empty() && label.back() == 'G') unit = G;
  return std::stod(label) * unit;
}

std::vector<std::string> cut(const std::string& labels, int width) {
  std::vector<std::string> out;
  for (size_t i = 0; i < labels.size(); i += size_t(width)) out.push_back(labels.substr(i, width));
  return out;
}

TEST(GraphScales, LevelsOneToFourAreTheOldScales) {
  struct Case {
    const char* left;
    const char* right;
    double pc, top;
  } cases[] = {
      {"  0  5 10 15 20 25 30 35 40 45 50 55 60 65 70 75 80",
       "0  5  10 15 20 25 30 35 40 45 50 55 60 65 70 75 80 ", 200, 75},
      {"  0 10 20 30 40 50 60 70 80 90100110120130140150",
       "0  10 20 30 40 50 60 70 80 90 100110120130140150", 100, 150},
      {"  0 20 40 60 80100120140160180200220240260280300320",
       "0  20 40 60 80 100120140160180200220240260280300320", 50, 300},
      {"  0 40 80120160200240280320360400440480520560600640",
       "0  40 80 120160200240280320360400440480520560600640", 25, 600},
  };
  for (int level = 1; level <= 4; ++level) {
    const Case& c = cases[level - 1];
    const ScaleLevel& l = scale_level(level);
    EXPECT_EQ(l.left, c.left) << level;
    EXPECT_EQ(l.right, c.right) << level;
    EXPECT_EQ(l.width, 3);
    EXPECT_EQ(l.data_pc, c.pc) << level;
    EXPECT_EQ(l.top, c.top) << level;
  }
}

// Above level 4: the label step, the top label inside the frame and the one above it.
TEST(GraphScales, TheLevelsAboveGoUpTo30G) {
  struct Case {
    double step;
    const char *second, *top, *last;
  } cases[] = {
      {100, "100", "1500", "1600"},    {200, "200", "3000", "3200"},
      {500, "500", "7500", "8000"},    {M, "1M", "15M", "16M"},
      {2 * M, "2M", "30M", "32M"},     {5 * M, "5M", "75M", "80M"},
      {10 * M, "10M", "150M", "160M"}, {20 * M, "20M", "300M", "320M"},
      {50 * M, "50M", "750M", "800M"}, {100 * M, "100M", "1.5G", "1.6G"},
      {200 * M, "200M", "3G", "3.2G"}, {500 * M, "500M", "7.5G", "8G"},
      {G, "1G", "15G", "16G"},         {2 * G, "2G", "30G", "32G"},
  };
  for (int level = 5; level <= 18; ++level) {
    const Case& c = cases[level - 5];
    const ScaleLevel& l = scale_level(level);
    EXPECT_EQ(l.width, 4) << level;
    const std::vector<std::string> left = cut(l.left, 4), right = cut(l.right, 4);
    ASSERT_EQ(left.size(), 17u) << level;  // as many as level 4
    ASSERT_EQ(right.size(), 17u) << level;
    EXPECT_EQ(left[0], "   0");
    EXPECT_EQ(right[0], "0   ");
    EXPECT_EQ(rate_of(left[1]), c.step) << level;
    EXPECT_EQ(left[1].substr(4 - std::string(c.second).size()), c.second) << level;
    EXPECT_EQ(right[15].substr(0, std::string(c.top).size()), c.top) << level;
    EXPECT_EQ(rate_of(left[16]), rate_of(c.last)) << level;
    EXPECT_EQ(l.top, 15 * c.step) << level;
  }
}

// On every level, label k names the rate drawn at k label steps (50 units) above the axis,
// as on the old levels; left labels are right-aligned, right ones left-aligned.
TEST(GraphScales, EveryLabelNamesTheRateDrawnAtItsHeight) {
  for (int level = 1; level <= 18; ++level) {
    const ScaleLevel& l = scale_level(level);
    const std::vector<std::string> left = cut(l.left, l.width), right = cut(l.right, l.width);
    ASSERT_EQ(left.size(), right.size()) << level;
    for (size_t k = 0; k < left.size(); ++k) {
      EXPECT_EQ(rate_of(left[k]), rate_of(right[k])) << level << " " << k;
      EXPECT_NE(left[k].back(), ' ') << level << " " << k;
      EXPECT_NE(right[k].front(), ' ') << level << " " << k;
      EXPECT_DOUBLE_EQ(rate_of(left[k]) * 5 * l.data_pc / 100, 50.0 * double(k)) << level;
    }
    EXPECT_EQ(rate_of(left[15]), l.top) << level;
  }
}

// The third sample's level from the second sample's rate, with the top label it shows.
TEST(GraphScales, TheSecondSamplesRateChoosesTheLevel) {
  struct Case {
    double etr;
    int16_t level;
    const char* top;
  } cases[] = {
      {10, 1, "75"},          {74.99, 1, "75"},          {75.01, 2, "150"},
      {150, 2, "150"},        {150.5, 3, "300"},         {300, 3, "300"},
      {301, 4, "600"},        {600, 4, "600"},           {600.5, 5, "1500"},
      {1500, 5, "1500"},      {1501, 6, "3000"},         {4500, 7, "7500"},
      {7501, 8, "15M"},       {11'000, 8, "15M"},        {15 * M, 8, "15M"},
      {15 * M + 1, 9, "30M"}, {110'000, 11, "150M"},     {400'000, 13, "750M"},
      {750 * M, 13, "750M"},  {750 * M + 1, 14, "1.5G"}, {5 * G, 16, "7.5G"},
      {30 * G, 18, "30G"},    {1e12, 18, "30G"},
  };
  for (const Case& c : cases) {
    const int16_t got = level_for_etr(c.etr, 2);
    EXPECT_EQ(got, c.level) << c.etr;
    const std::string top = cut(scale_level(got).left, scale_level(got).width)[15];
    EXPECT_EQ(top.substr(top.find_first_not_of(' ')), c.top) << c.etr;
  }
  // Exactly 75 keeps the level in use, whatever it is.
  for (int16_t current : {1, 2, 4, 7}) EXPECT_EQ(level_for_etr(75, current), current);
}

TEST(GraphScales, TheKeysReachTheLevelHoldingTheHighestRateAndNeverLessThanFour) {
  struct Case {
    double highest;
    int16_t top;
  } cases[] = {{0, 4},    {75, 4},       {600, 4},     {600.1, 5},
               {4500, 7}, {110'000, 11}, {30 * G, 18}, {1e15, 18}};
  for (const Case& c : cases) EXPECT_EQ(top_level(c.highest), c.top) << c.highest;
}

// The old corrections at a top of 4, then the wrap for every top from 4 to 18.
TEST(GraphScales, PgUpAndPgDnWrapWithinTheLevelsReached) {
  struct Case {
    int level;
    bool high;
    int16_t want;
  } old[] = {
      {5, false, 1}, {0, false, 4}, {-1, false, 4}, {3, false, 3}, {1, false, 1},
      {5, true, 3},  {2, true, 4},  {1, true, 4},   {3, true, 3},  {4, true, 4},
  };
  for (const Case& c : old)
    EXPECT_EQ(corrected_level(c.level, c.high, 4), c.want) << c.level << " " << c.high;
  for (int16_t top = 4; top <= 18; ++top) {
    for (const bool high : {false, true}) {
      const int low = high ? 3 : 1;
      // PgUp from the lowest level reached climbs through every level to the top, then
      // wraps to the lowest; PgDn goes the other way round.
      int up = low, down = low;
      std::vector<int> ups, downs;
      for (int i = 0; i <= top - low; ++i) {
        up = corrected_level(up + 1, high, top);
        down = corrected_level(down - 1, high, top);
        ups.push_back(up);
        downs.push_back(down);
      }
      std::vector<int> want_up, want_down;
      for (int l = low + 1; l <= top; ++l) want_up.push_back(l);
      want_up.push_back(low);
      for (int l = top; l >= low; --l) want_down.push_back(l);
      EXPECT_EQ(ups, want_up) << "top " << top << " high " << high;
      EXPECT_EQ(downs, want_down) << "top " << top << " high " << high;
      // A level below the range (1 or 2 with a high rate) goes to the top.
      if (high) {
        EXPECT_EQ(corrected_level(2, high, top), top);
      }
    }
  }
}

// The plotted value is the whole rate times 5, up to the top of the highest level reached:
// far beyond 16 bits.
TEST(GraphScales, ThePlottedValueIsCappedAtTheTopReached) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double etr;
    int16_t top;
    int want;
  } cases[] = {
      {750, 4, 3000},
      {750.9, 5, 3750},
      {523.5, 4, 2615},
      {110'000.7, 11, 550'000},
      {1e12, 18, 30 * 1'024'000 * 5},
      {-3, 4, 0},
      {nan, 18, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(plotted_value(c.etr, c.top), c.want) << c.etr;
}

}  // namespace
}  // namespace kr::app
