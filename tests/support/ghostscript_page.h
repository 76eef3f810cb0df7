// A PostScript page as Ghostscript prints it: rendered at 144 dots an inch (two a point) on
// A4 into grey levels, read back at the kit's units through the page's placement.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/postscript.h"

namespace kr::test {

class GhostscriptPage {
 public:
  // Renders ps_path into pgm_path; ok() is false when Ghostscript failed or wrote no page.
  GhostscriptPage(const std::string& ps_path, const std::string& pgm_path) {
    const std::string cmd =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r144 -sPAPERSIZE=a4 -dFIXEDMEDIA "
        "-sOutputFile=" +
        pgm_path + " " + ps_path + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return;
    std::ifstream in(pgm_path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    img_ = all.str();
    std::istringstream head(img_);
    std::string magic, line;
    std::getline(head, magic);
    while (head.peek() == '#') std::getline(head, line);
    int maxval = 0;
    head >> w_ >> h_ >> maxval;
    if (magic != "P5" || w_ <= 0 || h_ <= 0 || img_.size() < size_t(w_) * size_t(h_)) return;
    data_ = img_.size() - size_t(w_) * size_t(h_);
    ok_ = true;
  }
  bool ok() const { return ok_; }

  // The darkest grey (0 black, 255 paper) within the kit box [x0, x1) x [y0, y1).
  int darkest(double x0, double y0, double x1, double y1) const {
    const gk::PsPlacement at = gk::ps_placement();
    const auto px = [&](double kx) { return int(2 * (at.left + kx * at.scale)); };
    const auto py = [&](double ky) { return h_ - 1 - int(2 * (at.bottom + ky * at.scale)); };
    int d = 255;
    for (int y = std::max(0, py(y1)); y <= std::min(h_ - 1, py(y0)); ++y)
      for (int x = std::max(0, px(x0)); x <= std::min(w_ - 1, px(x1)); ++x)
        d = std::min(d,
                     int(static_cast<uint8_t>(img_[data_ + size_t(y) * size_t(w_) + size_t(x)])));
    return d;
  }

  // The rows (from the top) that hold ink darker than `below` between the kit's x0 and x1,
  // gathered into runs.
  std::vector<std::pair<int, int>> ink_runs(double x0, double x1, int below = 200) const {
    const gk::PsPlacement at = gk::ps_placement();
    const int c0 = std::max(0, int(2 * (at.left + x0 * at.scale)));
    const int c1 = std::min(w_, int(2 * (at.left + x1 * at.scale)) + 1);
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < h_; ++y) {
      bool ink = false;
      for (int x = c0; x < c1 && !ink; ++x)
        ink = static_cast<uint8_t>(img_[data_ + size_t(y) * size_t(w_) + size_t(x)]) < below;
      if (!ink) continue;
      if (!runs.empty() && runs.back().second == y - 1)
        runs.back().second = y;
      else
        runs.emplace_back(y, y);
    }
    return runs;
  }

 private:
  std::string img_;
  size_t data_ = 0;
  int w_ = 0, h_ = 0;
  bool ok_ = false;
};

}  // namespace kr::test
