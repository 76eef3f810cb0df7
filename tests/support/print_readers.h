// Small readers of the printer languages for the tests: PCL raster graphics and Epson
// ESC/P bit images back into rows of ink, and the inked rows of a raster to compare with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/print_raster.h"

namespace kr::test {

using InkRows = std::vector<std::vector<bool>>;

// Indexed as rows[y][x] from the top row down, so the result can be compared directly with the
// rows the two readers below return. Escpage rows come in whole bands of eight: a raster 20 high
// has to be compared with 24 rows.
inline InkRows ink_of(const gk::Raster& r) {
  InkRows rows(size_t(r.height), std::vector<bool>(size_t(r.width)));
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) rows[size_t(y)][size_t(x)] = gk::inked(r, x, y);
  return rows;
}

struct PclPage {
  std::string resolution;  // the number of ESC*t#R
  bool reset_first = false, reset_last = false, raster_start = false, raster_end = false;
  bool form_feed = false;
  InkRows rows;
};

// Reads the commands the kit writes; anything else fails the test.
inline PclPage read_pcl(const std::string& b, int width) {
  PclPage p;
  size_t i = 0;
  // Moves past s only when it stands at i; on a mismatch i stays, so one missing command leaves
  // its flag false and the next is tried at the same place.
  const auto expect = [&](const std::string& s) {
    if (b.compare(i, s.size(), s) != 0) return false;
    i += s.size();
    return true;
  };
  // The literal is split because E is a hex digit and would be read as part of the \x escape.
  p.reset_first = expect(
      "\x1b"
      "E");
  if (expect("\x1b*t")) {
    while (i < b.size() && isdigit(static_cast<unsigned char>(b[i]))) p.resolution += b[i++];
    expect("R");
  }
  p.raster_start = expect("\x1b*r1A");
  while (expect("\x1b*b")) {
    size_t n = 0;
    while (isdigit(static_cast<unsigned char>(b[i]))) n = n * 10 + size_t(b[i++] - '0');
    if (!expect("W")) break;
    // The leftmost pixel is the top bit of its byte: x = 10 is bit 5 of byte 1. Pixels beyond the
    // n bytes sent are blank, so with n = 2 those from x = 16 on have no ink.
    std::vector<bool> row(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
      row[size_t(x)] =
          size_t(x / 8) < n && (static_cast<uint8_t>(b[i + size_t(x / 8)]) >> (7 - x % 8)) & 1;
    i += n;
    p.rows.push_back(row);
  }
  p.raster_end = expect("\x1b*rB");
  p.form_feed = expect("\f");
  p.reset_last = expect(
                     "\x1b"
                     "E") &&
                 i == b.size();
  return p;
}

struct EscpPage {
  bool reset_first = false, spacing_24 = false, end_ok = false;
  int bands = 0;
  InkRows rows;
};

inline EscpPage read_escp(const std::string& b) {
  EscpPage p;
  size_t i = 0;
  const auto expect = [&](const std::string& s) {
    if (b.compare(i, s.size(), s) != 0) return false;
    i += s.size();
    return true;
  };
  p.reset_first = expect("\x1b@");
  p.spacing_24 = expect(std::string("\x1b"
                                    "3") +
                        char(24));
  while (expect(std::string("\x1b*") + char(1))) {
    // The column count comes low byte first: 0x80 0x02 is 640.
    const size_t n = static_cast<uint8_t>(b[i]) | static_cast<uint8_t>(b[i + 1]) << 8;
    i += 2;
    // Each data byte is one column of eight dots, the top dot in bit 7, so a band turns n bytes
    // into eight rows of n.
    InkRows band(8, std::vector<bool>(n));
    for (size_t x = 0; x < n; ++x)
      for (int dot = 0; dot < 8; ++dot)
        band[size_t(dot)][x] = (static_cast<uint8_t>(b[i + x]) >> (7 - dot)) & 1;
    i += n;
    if (!expect("\r\n")) break;
    ++p.bands;
    p.rows.insert(p.rows.end(), band.begin(), band.end());
  }
  p.end_ok = expect(
                 "\x1b"
                 "2") &&
             expect("\f") && expect("\x1b@") && i == b.size();
  return p;
}

}  // namespace kr::test
