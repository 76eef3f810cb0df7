// A part of the screen as the user reads it, so that a window test reads like the screen
// it checks: its characters as lines of text, and its colours as lines of one letter a
// cell, from a legend the test names (a colour the legend lacks shows as '?').
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/screen/screen.h"

namespace kr::test {

using Lines = std::vector<std::string>;

inline Lines lines(const Screen& s, Rect r) {
  Lines out;
  for (int row = r.row; row <= r.bottom(); ++row) out.push_back(s.text(row, r.col, r.cols));
  return out;
}

inline Lines colours(const Screen& s, Rect r, const std::map<Attr, char>& legend) {
  Lines out;
  for (int row = r.row; row <= r.bottom(); ++row) {
    std::string line;
    for (int col = r.col; col <= r.right(); ++col) {
      const auto it = legend.find(s.at(row, col).attr);
      line += it == legend.end() ? '?' : it->second;
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace kr::test
