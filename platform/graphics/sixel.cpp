#include "platform/graphics/sixel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace kr::gk {
namespace {

void put_number(std::string& out, int n) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, size_t(end - digits));
}

void put_run(std::string& out, char sixel, int n) {
  if (n <= 0) return;
  if (n > 3) {
    out += '!';
    put_number(out, n);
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

std::string encode_sixel(const Raster& r, const PixRect& part) {
  const PixRect p = part & r.whole();
  const int w = std::max(p.width(), 0), h = std::max(p.height(), 0);
  // A band's sixels colour by colour, each colour's row of them from its first to its last.
  std::array<bool, 16> used{};
  std::string data;
  std::vector<uint8_t> bits(size_t(16 * w), 0);
  for (int band = 0; band < h; band += 6) {
    if (band > 0) data += '-';  // the next band; none after the last, which could scroll
    // Plain arrays and pointers: this loop runs for every pixel sent.
    int lo[16], hi[16];
    std::fill_n(lo, 16, w);
    std::fill_n(hi, 16, -1);
    uint8_t* const all = bits.data();
    for (int k = 0; k < 6 && band + k < h; ++k) {
      const uint8_t* row = r.pixels.data() + size_t((p.y0 + band + k) * r.width + p.x0);
      const auto bit = uint8_t(1 << k);
      for (int x = 0; x < w; ++x) {
        const int c = row[x] & 15;
        all[c * w + x] |= bit;
        if (x < lo[c]) lo[c] = x;
        if (x > hi[c]) hi[c] = x;
      }
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (hi[c] < 0) continue;
      used[size_t(c)] = true;
      if (!first) data += '$';
      first = false;
      data += '#';
      put_number(data, c);
      put_run(data, '?', lo[c]);
      uint8_t* line = all + c * w;
      char run = 0;
      int n = 0;
      for (int x = lo[c]; x <= hi[c]; ++x) {
        const char six = char('?' + line[x]);
        line[x] = 0;
        if (six == run) {
          ++n;
        } else {
          put_run(data, run, n);
          run = six, n = 1;
        }
      }
      put_run(data, run, n);  // the last sixel of a colour's row has its colour
    }
  }
  std::string out = "\x1bP0;1;0q\"1;1;";
  put_number(out, w);
  out += ';';
  put_number(out, h);
  for (size_t i = 0; i < r.palette.size(); ++i) {
    if (!used[i]) continue;
    const Rgb c = r.palette[i];
    out += '#';
    put_number(out, int(i));
    out += ";2;";
    put_number(out, c.r * 100 / 255);
    out += ';';
    put_number(out, c.g * 100 / 255);
    out += ';';
    put_number(out, c.b * 100 / 255);
  }
  out.reserve(out.size() + data.size() + 2);
  out += data;
  out += "\x1b\\";
  return out;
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
