// Checks of a real graph run against the rates it stored: where its line stands in the
// picture c:\krgraph.pcx (as Pillow reads it) and in the terminal's cells, sample by sample.
// The run's scale is the one its top label names; a sample above it stands at the top of
// the plot, every other at its rate's height below the top label, inside the frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/results_record.h"
#include "platform/records/record_file.h"
#include "tests/support/pillow_dump.h"
#include "tests/support/pty.h"

namespace kr::test {

// The highest label inside the frame of each scale level, Kbytes a second.
inline std::vector<double> level_tops() {
  constexpr double M = 1024, G = 1000 * M;
  return {75,     150,     300,     600,     1500,    3000,  7500,    15 * M, 30 * M,
          75 * M, 150 * M, 300 * M, 750 * M, 1.5 * G, 3 * G, 7.5 * G, 15 * G, 30 * G};
}

// A Y label as a rate: digits, then M (1,024 Kbytes a second) or G (1,000 M); -1 when the
// text is no label.
inline double label_rate(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  if (s.empty()) return -1;
  double unit = 1;
  if (s.back() == 'M' || s.back() == 'G') {
    unit = s.back() == 'M' ? 1024 : 1024 * 1000;
    s.pop_back();
  }
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size()) return -1;
  return v * unit;
}

// The E.T.R. of every sample of a results file, in record order.
inline std::vector<double> stored_rates(const std::string& results_path) {
  RecordFile f(results_path, app::sno_format());
  std::vector<double> out;
  if (!f.open() && f.error() != err::rebuild_keys) return out;
  for (int64_t n = 1; n <= f.records(); ++n)
    if (f.get(n)) out.push_back(app::decode_sno(f).W_KBSEC);
  return out;
}

// The kit x of sample j's point (from 1) while the time graph has not scrolled.
inline int sample_x(size_t j) {
  return 105 + 5 * int(j - 1);
}

// A 16-colour picture as Pillow reads it: one palette index a pixel, row 0 at the top.
struct Picture {
  int w = 0, h = 0;
  std::string pixels;
  // The index at kit point (x, y).
  int at(int x, int y) const {
    return static_cast<uint8_t>(pixels[size_t(h - 1 - y) * size_t(w) + size_t(x)]);
  }
};

// Reads pcx through Pillow (Debian's python3-pil); empty pixels when it could not.
inline Picture read_picture(const std::string& pcx, const std::string& scratch_dir) {
  const std::string script = scratch_dir + "/dump.py", out = scratch_dir + "/dump.bin";
  std::ofstream(script) << pillow_dump;
  Picture p;
  if (std::system(("/usr/bin/python3 " + script + " " + pcx + " " + out).c_str()) != 0) return p;
  std::ifstream in(out, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string d = all.str();
  const std::string head = "PCX P 1350 1000\n";
  if (d.compare(0, head.size(), head) != 0 || d.size() != head.size() + 48 + 1350 * 1000) return p;
  p.w = 1350;
  p.h = 1000;
  p.pixels = d.substr(head.size() + 48);
  return p;
}

// The line of a picture taken during a run of these rates with this top label: the points
// drawn before the third sample's scale change are gone, every later one at or under the
// top label stands at its height (one above it lies beyond the top, where the frame cuts
// its lines), and the line keeps inside the frame. Failures as text, empty when none;
// in_range counts the samples checked at their heights.
inline std::vector<std::string> check_picture_line(const Picture& p,
                                                   const std::vector<double>& rates, double top,
                                                   int& in_range) {
  constexpr int line = 14;  // the time graph's colour
  std::vector<std::string> bad;
  in_range = 0;
  int x_last = -1;
  for (int y = 212; y < 1000; ++y)
    for (int x = 0; x < 1350; ++x) {
      if (p.at(x, y) != line) continue;
      if (x < 99 || x > 1252 || y < 224 || y > 976)
        bad.push_back("line outside the frame at " + std::to_string(x) + "," + std::to_string(y));
      if (y >= 226) x_last = std::max(x_last, x);
    }
  if (!bad.empty()) bad.resize(1);
  // The picture holds the samples up to its last point (a last one above the top shows no
  // point, and is not looked for).
  const size_t shown = x_last < sample_x(1) ? 0 : size_t((x_last - 105) / 5 + 1);
  for (int x = sample_x(1); x < sample_x(2); ++x)
    for (int y = 230; y < 976; ++y)
      if (p.at(x, y) == line) {
        bad.push_back("the first points stayed after the scale change");
        x = sample_x(2);
        break;
      }
  const double step = top / 15;
  const auto has_line = [&](int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      if (p.at(x, y) == line) return true;
    return false;
  };
  for (size_t j = 3; j <= shown && j <= rates.size(); ++j) {
    const int x = sample_x(j);
    if (rates[j - 1] > top) continue;
    const int y = 225 + int(std::lround(std::floor(rates[j - 1]) * 50 / step));
    ++in_range;
    if (!has_line(x, y - 2, y + 2))
      bad.push_back("sample " + std::to_string(j) + " of " + std::to_string(rates[j - 1]) +
                    " not at y " + std::to_string(y));
  }
  return bad;
}

// The top label of the cells (row 1, columns 2 to 5) as a rate.
inline double cells_top(const Pty& pty) {
  return label_rate(pty.text(1, 2, 4));
}

// The same in the terminal's cells of a run that has ended (its samples on the screen from
// the left, none scrolled away): each sample from the third at or under the top label has
// a yellow braille cell on the row of the label nearest its rate.
inline std::vector<std::string> check_cells_line(const Pty& pty, const std::vector<double>& rates,
                                                 int& in_range) {
  std::vector<std::string> bad;
  in_range = 0;
  const double top = cells_top(pty);
  std::vector<std::pair<double, int>> labels;  // rate, row
  for (int r = 1; r <= 18; ++r)
    if (const double v = label_rate(pty.text(r, 2, 4)); v >= 0) labels.emplace_back(v, r);
  if (labels.size() < 16) return {"the cells show " + std::to_string(labels.size()) + " labels"};
  for (size_t j = 3; j <= rates.size() && j <= 230; ++j) {
    if (rates[j - 1] > top) continue;
    ++in_range;
    int row = 0;
    double nearest = 1e300;
    for (const auto& [v, r] : labels)
      if (std::abs(v - rates[j - 1]) < nearest) nearest = std::abs(v - rates[j - 1]), row = r;
    const int col = sample_x(j) * 80 / 1350 + 1;
    bool found = false;
    for (int r = row - 1; r <= row + 1; ++r) {
      const char32_t ch = pty.unicode(r, col);
      found = found || (ch > 0x2800 && ch <= 0x28FF && (pty.attr(r, col) & 0x0F) == 14);
    }
    if (!found)
      bad.push_back("sample " + std::to_string(j) + " of " + std::to_string(rates[j - 1]) +
                    " not on row " + std::to_string(row) + " column " + std::to_string(col));
  }
  return bad;
}

// The level the third sample takes from the second's rate: the lowest whose top holds it.
inline double top_for(double second_rate) {
  if (second_rate == 75) return 150;  // exactly 75 keeps the level a run starts at
  for (const double t : level_tops())
    if (!(t < second_rate)) return t;
  return level_tops().back();
}

}  // namespace kr::test
