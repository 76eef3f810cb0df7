#include "platform/graphics/sixel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace kr::gk {
namespace {

void put_run(std::string& out, char sixel, int n) {
  if (n <= 0) return;
  if (n > 3) {
    out += '!';
    out += std::to_string(n);
    out += sixel;
  } else {
    out.append(size_t(n), sixel);
  }
}

// The numbers of a CSI sequence ending in final, after the ESC [ (and a private marker).
std::optional<std::vector<int>> csi_at(std::string_view s, char marker, char final) {
  if (marker) {
    if (s.empty() || s[0] != marker) return std::nullopt;
    s.remove_prefix(1);
  }
  std::vector<int> nums;
  for (;;) {
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc()) return std::nullopt;
    nums.push_back(v);
    s.remove_prefix(size_t(p - s.data()));
    if (s.empty()) return std::nullopt;
    if (s[0] == final) return nums;
    if (s[0] != ';') return std::nullopt;
    s.remove_prefix(1);
  }
}

// The first answer of that form in s: what came before it (keys typed early) is skipped.
std::optional<std::vector<int>> csi_numbers(std::string_view s, char marker, char final) {
  for (size_t at = s.find("\x1b["); at != std::string_view::npos; at = s.find("\x1b[", at + 1))
    if (auto n = csi_at(s.substr(at + 2), marker, final)) return n;
  return std::nullopt;
}

std::optional<PixelSize> size_answer(std::string_view answer, int kind) {
  const auto n = csi_numbers(answer, 0, 't');
  if (!n || n->size() != 3 || (*n)[0] != kind || (*n)[1] <= 0 || (*n)[2] <= 0) return std::nullopt;
  return PixelSize{(*n)[2], (*n)[1]};
}

}  // namespace

std::string encode_sixel(const Raster& r) {
  std::string out = "\x1bP0;1;0q";
  out += "\"1;1;" + std::to_string(r.width) + ';' + std::to_string(r.height);
  for (size_t i = 0; i < r.palette.size(); ++i) {
    const Rgb c = r.palette[i];
    out += '#' + std::to_string(i) + ";2;" + std::to_string(c.r * 100 / 255) + ';' +
           std::to_string(c.g * 100 / 255) + ';' + std::to_string(c.b * 100 / 255);
  }
  std::vector<std::array<uint8_t, 16>> column_bits(size_t(r.width));
  for (int band = 0; band < r.height; band += 6) {
    std::array<bool, 16> used{};
    for (int x = 0; x < r.width; ++x) {
      column_bits[size_t(x)].fill(0);
      for (int k = 0; k < 6 && band + k < r.height; ++k) {
        const uint8_t c = r.at(x, band + k) & 15;
        column_bits[size_t(x)][c] |= uint8_t(1 << k);
        used[c] = true;
      }
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!used[size_t(c)]) continue;
      if (!first) out += '$';
      first = false;
      out += '#' + std::to_string(c);
      char run = 0;
      int n = 0;
      for (int x = 0; x < r.width; ++x) {
        const char s = char('?' + column_bits[size_t(x)][size_t(c)]);
        if (s == run) {
          ++n;
        } else {
          put_run(out, run, n);
          run = s, n = 1;
        }
      }
      if (run != '?') put_run(out, run, n);  // a colour's trailing blank sixels say nothing
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

std::string encode_sixel(const Raster& r, int w, int h) {
  return encode_sixel(w == r.width && h == r.height ? r : scaled(r, w, h));
}

bool answer_has_sixel(std::string_view answer) {
  const auto n = csi_numbers(answer, '?', 'c');
  if (!n) return false;
  return std::find(n->begin(), n->end(), 4) != n->end();
}

std::optional<PixelSize> parse_cell_size(std::string_view answer) {
  return size_answer(answer, 6);
}

std::optional<PixelSize> parse_text_area_size(std::string_view answer) {
  return size_answer(answer, 4);
}

GraphShow graph_show(std::string_view override_value, bool terminal_has_sixel) {
  if (override_value == "cells") return GraphShow::cells;
  if (override_value == "sixel") return GraphShow::sixel;
  return terminal_has_sixel ? GraphShow::sixel : GraphShow::cells;
}

}  // namespace kr::gk
