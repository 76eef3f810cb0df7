#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace kr {

namespace {

using Words = std::vector<std::string>;

std::string size_text(int cols, int rows) {
  return std::to_string(cols) + " x " + std::to_string(rows);
}

// Words joined by blanks into lines of at most width characters. A word longer than a
// line is cut into pieces that fill lines of their own.
std::vector<std::string> wrapped(const Words& words, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::string word : words) {
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    while (word.size() > width) {
      const size_t cut = word.find_last_not_of(' ', width - 1);
      lines.push_back(word.substr(0, cut == std::string::npos ? width : cut + 1));
      word.erase(0, width);
      word.erase(0, word.find_first_not_of(' '));
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> size_notice_lines(int cols, int rows) {
  if (cols < 1 || rows < 1) return {};
  const std::string needed = size_text(80, 25);
  const std::string has = size_text(cols, rows);
  // From the whole notice to the size needed alone; the first that fits is shown.
  const Words forms[] = {
      {"Please", "make", "the", "terminal", "at", "least", needed, "(it is", has + ")."},
      {"At", "least", needed, "(it is", has + ")."},
      {"At", "least", needed},
      {needed},
  };
  const size_t width = static_cast<size_t>(cols);
  std::vector<std::string> lines;
  for (const Words& form : forms) {
    lines = wrapped(form, width);
    const bool unbroken = std::all_of(form.begin(), form.end(),
                                      [&](const std::string& w) { return w.size() <= width; });
    if (unbroken && lines.size() <= static_cast<size_t>(rows)) return lines;
  }
  lines.resize(std::min(lines.size(), static_cast<size_t>(rows)));
  return lines;
}

}  // namespace kr
