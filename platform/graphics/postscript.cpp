/*
 * Turns a display list into one PostScript page. The prolog, font and page scaling are written
 * first, then a Writer appends each operation in list order, in plain kit units, since the page is
 * translated and scaled just once. Whatever comes later paints over what came before, so a clear
 * is simply a white rectangle. Texts and paths each sit between gsave and grestore, which keeps
 * their clip and grey from reaching the next operation.
 */
#include "platform/graphics/postscript.h"

#include <cstdio>

#include "platform/text/cp437.h"

namespace kr::gk {
namespace {

// The page both papers hold: A4 is 595 x 842 points, Letter 612 x 792.
constexpr double page_w = 595, page_h = 792, margin = 36;
// Courier's characters are 0.6 em wide: a kit character cell is 16.875 units.
constexpr double font_size = char_width / 0.6;

std::string num(double v, int decimals = 2) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

std::string grey(const Palette& p, int colour) {
  const Rgb c = p[size_t(colour & 15)];
  // The weights add up to 1000, so the integer part stays in 0 to 255 and the last division brings
  // it to setgray's 0 to 1: white gives 255, then 1.00.
  return num((299 * c.r + 587 * c.g + 114 * c.b) / 1000 / 255.0) + " setgray\n";
}

// rectclip wants a width and height, not a second corner. It narrows the current clip and empties
// the current path, so it goes after gsave and before any moveto.
std::string clip(const Box& b) {
  return num(b.x0) + " " + num(b.y0) + " " + num(b.x1 - b.x0) + " " + num(b.y1 - b.y0) +
         " rectclip\n";
}

// The code page 437 letters that Latin-1 also has take their glyph names from
// ISOLatin1Encoding.
std::string latin1_pairs() {
  std::string out;
  for (int c = 128; c < 256; ++c) {
    const char32_t u = cp437::to_unicode(static_cast<uint8_t>(c));
    // For example, code 130 is U+00E9, so slot 130 takes the name at ISOLatin1Encoding 233. Codes
    // outside this range keep their StandardEncoding entry.
    if (u >= 0xA0 && u <= 0xFF)
      out += "KrEncoding " + std::to_string(c) + " ISOLatin1Encoding " + std::to_string(int(u)) +
             " get put\n";
  }
  return out;
}

class Writer {
 public:
  explicit Writer(const Palette& p) : p_(p) {}
  std::string out;

  void draw(const Text& t) {
    out += "gsave\n" + clip(t.clip);
    const Box b = t.box();
    if (t.back != 0)
      out += grey(p_, t.back) + num(b.x0) + " " + num(b.y0) + " " + num(b.x1 - b.x0) + " " +
             num(b.y1 - b.y0) + " rectfill\n";
    // A Y label's digits (0.6 em of Courier high) stand with their middle at its rate's
    // height, as the line of that rate does.
    const double baseline = t.names_y ? *t.names_y + label_under_rate - 0.3 * font_size : t.y + 8.0;
    out += grey(p_, t.colour) + num(t.x0) + " " + num(baseline) + " moveto " + ps_string(t.text) +
           " show\ngrestore\n";
  }
  void draw(const Line& l) { path({l.a, l.b}, l.colour, l.clip); }
  void draw(const Polyline& pl) { path(pl.points, pl.colour, pl.clip, true); }
  void draw(const TimeGraph& g) {
    std::vector<Point> run;
    // Runs one past the end so that the last run is flushed too. Joined samples 5, 6, none, 7 give
    // a path of two points and a lone one; unjoined, every sample is flushed alone.
    for (size_t i = 0; i <= g.ys.size(); ++i) {
      if (i < g.ys.size() && g.ys[i]) {
        run.push_back({g.x_of(i), *g.ys[i]});
        if (g.joined) continue;
      }
      if (!run.empty()) path(run, g.colour, g.clip, g.joined);
      run.clear();
    }
  }
  void draw(const Clear& c) {
    const Box& b = c.area;
    // The grey set here outlasts the clear, harmlessly: texts and paths set their own before
    // painting.
    out += "1 setgray " + num(b.x0) + " " + num(b.y0) + " " + num(b.x1 - b.x0) + " " +
           num(b.y1 - b.y0) + " rectfill\n";
  }

 private:
  // A point alone in a joined series is the short stroke the other renderers draw for it.
  void path(const std::vector<Point>& pts, int colour, const Box& c, bool joined = false) {
    if (pts.empty()) return;
    out += "gsave\n" + clip(c) + grey(p_, colour);
    out += std::to_string(pts[0].x) + " " + std::to_string(pts[0].y) + " moveto\n";
    // A bare moveto strokes nothing, so a single point needs some length.
    if (pts.size() == 1) out += std::to_string(joined ? lone_mark : 1) + " 0 rlineto\n";
    for (size_t i = 1; i < pts.size(); ++i)
      out += std::to_string(pts[i].x) + " " + std::to_string(pts[i].y) + " lineto\n";
    out += "stroke\ngrestore\n";
  }
  const Palette& p_;
};

}  // namespace

std::string ps_string(std::string_view text) {
  std::string s = "(";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '(' || ch == ')' || ch == '\\') {
      s += '\\';
      s += ch;
    } else if (c < 32 || c >= 127) {
      char o[8];
      // Always three digits, so a digit that follows is not taken into the escape: byte 130 before
      // "1" becomes \2021. The unsigned cast above keeps high bytes from printing as negative
      // numbers.
      std::snprintf(o, sizeof o, "\\%03o", c);
      s += o;
    } else {
      s += ch;
    }
  }
  return s + ")";
}

PsPlacement ps_placement() {
  // Width decides the scale: 523 / 1350 is about 0.3874, making the drawing 387.4 points high and
  // leaving 202.3 below it.
  const double scale = (page_w - 2 * margin) / kit_width;
  return {margin, (page_h - kit_height * scale) / 2, scale};
}

std::string encode_postscript(const DisplayList& list, const Palette& paper,
                              std::string_view title) {
  const PsPlacement at = ps_placement();
  const int x0 = int(at.left), y0 = int(at.bottom);
  const int x1 = int(at.left + kit_width * at.scale + 1),
            y1 = int(at.bottom + kit_height * at.scale + 1);
  std::string o = "%!PS-Adobe-3.0\n%%Creator: Korvalen\n%%Title: " + ps_string(title) +
                  "\n%%Pages: 1\n%%BoundingBox: " + std::to_string(x0) + " " + std::to_string(y0) +
                  " " + std::to_string(x1) + " " + std::to_string(y1) +
                  "\n%%DocumentNeededResources: font Courier\n%%EndComments\n";
  // KrEncoding must exist before the pairs fill it. The font is copied without its FID, which
  // definefont supplies anew.
  o += "%%BeginProlog\n/KrEncoding StandardEncoding 256 array copy def\n" + latin1_pairs() +
       "/Courier findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse }"
       " forall\n  /Encoding KrEncoding def currentdict end /KrCourier exch definefont pop\n"
       "%%EndProlog\n";
  o += "%%BeginSetup\n%%IncludeResource: font Courier\n%%EndSetup\n";
  o += "%%Page: 1 1\n%%BeginPageSetup\nsave\n%%EndPageSetup\n";
  o +=
      num(at.left, 4) + " " + num(at.bottom, 4) + " translate " + num(at.scale, 6) + " dup scale\n";
  o += "1 setgray 0 0 " + std::to_string(kit_width) + " " + std::to_string(kit_height) +
       " rectfill\n2 setlinewidth 1 setlinejoin 1 setlinecap\n";
  o += "/KrCourier findfont " + num(font_size) + " scalefont setfont\n";
  Writer w(paper);
  for (const Op& op : list.ops()) std::visit([&](const auto& x) { w.draw(x); }, op);
  o += w.out;
  o += "restore\nshowpage\n%%Trailer\n%%EOF\n";
  return o;
}

}  // namespace kr::gk
