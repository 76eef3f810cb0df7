#include "platform/graphics/sixel_screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/pixel_render.h"

namespace kr::gk {
namespace {

// Cells in a row, rows down, inclusive.
struct Block {
  int r0, c0, r1, c1;
};

// Two changed runs of a row this close are sent as one: a cursor move and an image's
// header cost about as much as two unchanged cells.
constexpr int joined_gap = 2;

bool cell_changed(const Raster& a, const Raster& b, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    if (std::memcmp(&a.pixels[size_t(y * a.width + x0)], &b.pixels[size_t(y * b.width + x0)],
                    size_t(w)) != 0)
      return true;
  return false;
}

// The changed cells of area (whole cells) as blocks: each row's runs, joined across small
// gaps, and a run that lies under a block of the row above extends that block.
std::vector<Block> changed_blocks(const Raster& now, const Raster& shown, const PixRect& area,
                                  int cw, int ch) {
  std::vector<Block> blocks;
  std::vector<size_t> open, next_open;  // blocks that reach the row above
  for (int r = area.y0 / ch; r < area.y1 / ch; ++r) {
    next_open.clear();
    int run0 = -1, run1 = -1;
    const auto close_run = [&] {
      if (run0 < 0) return;
      size_t into = blocks.size();
      for (size_t b : open)
        if (blocks[b].c0 <= run1 + joined_gap && run0 <= blocks[b].c1 + joined_gap) into = b;
      if (into == blocks.size()) {
        blocks.push_back({r, run0, r, run1});
      } else {
        Block& b = blocks[into];
        b = {b.r0, std::min(b.c0, run0), r, std::max(b.c1, run1)};
      }
      if (std::find(next_open.begin(), next_open.end(), into) == next_open.end())
        next_open.push_back(into);
      run0 = -1;
    };
    for (int c = area.x0 / cw; c < area.x1 / cw; ++c) {
      if (!cell_changed(now, shown, c * cw, r * ch, cw, ch)) continue;
      if (run0 >= 0 && c - run1 - 1 > joined_gap) close_run();
      if (run0 < 0) run0 = c;
      run1 = c;
    }
    close_run();
    open.swap(next_open);
  }
  return blocks;
}

}  // namespace

SixelScreen::SixelScreen(int rows, int cols, PixelSize cell)
    : rows_(rows),
      cols_(cols),
      cell_(cell),
      layout_(PixelLayout::cells(rows, cols, cell.width, cell.height)),
      now_(layout_.width, layout_.height),
      shown_(now_) {}

std::string SixelScreen::whole(const DisplayList& list) {
  render_pixels(list, layout_, now_.whole(), now_);
  shown_ = now_;
  return "\x1b[H" + encode_sixel(now_);
}

std::string SixelScreen::update(const DisplayList& list, const Box& damage) {
  const PixRect area = layout_.damage_rect(damage);
  if (area.empty()) return {};
  render_pixels(list, layout_, area, now_);
  std::string out;
  const int cw = layout_.cell_w, ch = layout_.cell_h;
  for (const Block& b : changed_blocks(now_, shown_, area, cw, ch)) {
    const PixRect part{b.c0 * cw, b.r0 * ch, (b.c1 + 1) * cw, (b.r1 + 1) * ch};
    out += "\x1b[" + std::to_string(b.r0 + 1) + ';' + std::to_string(b.c0 + 1) + 'H';
    out += encode_sixel(now_, part);
    for (int y = part.y0; y < part.y1; ++y)
      std::memcpy(&shown_.pixels[size_t(y * shown_.width + part.x0)],
                  &now_.pixels[size_t(y * now_.width + part.x0)], size_t(part.width()));
  }
  return out;
}

}  // namespace kr::gk
