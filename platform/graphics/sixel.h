// Sixel images for terminals that show them, and reading what a terminal answers about
// itself. The answers are parsed here, as plain text; reading them from the terminal (with
// a short timeout, before any key) is the terminal backend's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/raster.h"

namespace kr::gk {

// A part of the raster as one sixel image of the part's size: the colours it uses, then
// bands of six rows, each colour of a band drawn in turn, runs of a repeated sixel shortened
// with "!n". Every pixel is drawn (the background too), so it replaces whatever stood under
// it; nothing is drawn below the part's last row.
std::string encode_sixel(const Raster& r, const PixRect& part);
inline std::string encode_sixel(const Raster& r) {
  return encode_sixel(r, r.whole());
}

// What the terminal is asked: primary device attributes, the size of a character cell in
// pixels, the size of the text area in pixels.
constexpr std::string_view ask_device_attributes = "\x1b[c";
constexpr std::string_view ask_cell_size = "\x1b[16t";
constexpr std::string_view ask_text_area_size = "\x1b[14t";
// The cursor position report, which every terminal answers, asked last: its answer comes
// after the answers to the others, so once it is in, no other will come.
constexpr std::string_view ask_cursor_position = "\x1b[6n";

// Whether a primary device attributes answer (ESC [ ? 62 ; 4 ; 22 c) lists 4: sixel
// graphics. Bytes before the answer (keys typed early) are skipped.
bool answer_has_sixel(std::string_view answer);

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};
// The cell size from ESC [ 6 ; height ; width t, and the text area's size from
// ESC [ 4 ; height ; width t; nothing for any other answer or a size of 0.
std::optional<PixelSize> parse_cell_size(std::string_view answer);
std::optional<PixelSize> parse_text_area_size(std::string_view answer);

// How the graph is shown: the detection, unless KORVALEN_GRAPHICS says "cells" or
// "sixel" (the value is passed in; anything else leaves the detection).
enum class GraphShow { cells, sixel };
GraphShow graph_show(std::string_view override_value, bool terminal_has_sixel);

}  // namespace kr::gk
