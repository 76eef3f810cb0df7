// G_VIEW: opening the graph view, its pages and scales, and its key loop.
#include "results/graph_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/graph_shown.h"
#include "core/status.h"
#include "platform/clock/calendar.h"
#include "platform/form/form.h"
#include "platform/graphics/cells_render.h"
#include "platform/screen/keys.h"
#include "run/graph_scales.h"

namespace kr::app {
namespace {

constexpr int page_step = 115, page_samples = 230;

void x_labels(Tester& t, int64_t base) {
  for (const auto& [x, add] : {std::pair{100, 0}, {675, 115}, {1250, 230}})
    gk::SAYSTRING(t.kit, x, 181, 17, 8, 11, std::to_string(base + add));
}

void open_screen(Tester& t, GraphView& v) {
  gk::Kit& k = t.kit;
  if (const int mode = gk::GETVIDEO(k, 0); mode == 6 || mode == 7) {
    gk::SETVIDEO(k, mode);
    gk::SETHIRES(k, 0);
  }
  gk::LOADCSET(k, 0, "standard.chr");
  gk::LOADCSET(k, 1, "small.chr");
  gk::SETPAL(k, 1, 0, 0);
  gk::DATARESET(k);
  // The first page goes into the series; the highest rate of the whole set decides how
  // far up the scales reach.
  double highest = 0;
  int n = 0;
  for_each_sno(t.results, [&](const SnoRecord& r) {
    if (n++ < page_samples) gk::DATASTORE(k, r.W_KBSEC * 5, 0, 0, 0);
    if (std::isfinite(r.W_KBSEC)) highest = std::max(highest, r.W_KBSEC);
    return true;
  });
  const double first_page_max = gk::GETMAX(k) / 5;
  t.g.view_large_rate = first_page_max >= high_rate ? 1 : 0;
  t.g.view_top_level = top_level(highest);
  v.scale = top_level(first_page_max);
  gk::XYAXES(k, 99, 225, 1152, 755, 2, 0, 88, 15);
  gk::CLIPWIN(k, 0, 0, 1348, 975);
  x_labels(t, 1);
  gk::SAYSTRING(k, 1175, 1, 0, 0, 14, "Korvalen");
  // The comment switch outlives the view: an opening with it on shows the comment as
  // Alt-C does, in place of the legend, so the screen and the switch agree.
  if (t.g.view_comment_on) {
    CHANGE_TEXT(t, 5);
  } else {
    CHANGE_TEXT(t, 8);
    CHANGE_TEXT(t, 2);
    CHANGE_TEXT(t, 4);
  }
}

}  // namespace

void draw_data(Tester& t) {
  gk::XYGRAPH(t.kit, 100, 225, 5, 0, 14);
  if (t.g.view_stats_on) gk::STATS(t.kit, 1150, 1, 0, 10);
  // The lines' figures in the legend beside their names, unless the comment stands there.
  if (t.g.view_stats_on && !t.g.view_comment_on) stats_values(t);
}

void redraw_plot(Tester& t, GraphView& v) {
  GVSCALE(t, v.scale);
  draw_data(t);
}

int64_t first_sample(int64_t page) {
  return page > 1 ? (page - 1) * page_step : 1;
}

void show_graph(Tester& t) {
  t.p.con.refresh();
}

void GVSCALE(Tester& t, int& scale) {
  scale = corrected_level(scale, t.g.view_large_rate != 0, t.g.view_top_level);
  show_level(t.kit, scale);
  gk::XYAXES(t.kit, 99, 225, 1152, 755, 2, 0, 88, 15);
}

void HORIZ_SCALE(Tester& t, GraphView& v) {
  if (v.page < 1) {
    t.p.con.beep();
    v.page = 1;
  }
  const int64_t s = first_sample(v.page);
  gk::SAYSTRING(t.kit, 675, 1, 0, 8, 12, "Working...");
  show_graph(t);  // shown while the page loads
  t.p.con.refresh();
  gk::DATARESET(t.kit);
  // A first sample beyond the highest record number (a key of 16 bits) is past the end.
  if (s <= max_recno) {
    t.results.set_key(s);
    for (int i = 0; i < page_samples && t.results.next(); ++i)
      gk::DATASTORE(t.kit, decode_sno(t.results).W_KBSEC * 5, 0, 0, 0);
  }
  GVSCALE(t, v.scale);
  gk::CLRLINE(t.kit, 60, 181, 80);
  x_labels(t, v.page == 1 ? 0 : s);
  // 12 cells centred where "Working..." stands: its whole box, so no edge of it stays.
  gk::CLRLINE(t.kit, 574, 1, 12);
}

void G_VIEW(Tester& t) {
  Console& con = t.p.con;
  if (t.results.records() < 1) {
    con.beep();
    return;
  }
  form::Window blank(con, {1, 1, 25, 80, attr::plain, Frame::none, false});
  GraphView v;
  read_printer_settings(t, v);
  open_screen(t, v);
  {
    const GraphShown shown(t);
    HORIZ_SCALE(t, v);
    draw_data(t);
    con.clear_keys();
    while (true) {
      show_graph(t);
      const int k = con.get_key();
      bool redraw = true;
      if (k == key::Esc) {
        break;
      } else if (k == key::PgUp || k == key::Up) {
        ++v.scale;
        GVSCALE(t, v.scale);
      } else if (k == key::PgDn || k == key::Down) {
        --v.scale;
        GVSCALE(t, v.scale);
      } else if (k == key::Right || k == key::Left || k == key::Home || k == key::End) {
        if (k == key::Right) ++v.page;
        if (k == key::Left) --v.page;
        if (k == key::Home) v.page = 1;
        if (k == key::End) v.page = t.results.records() / page_step;
        HORIZ_SCALE(t, v);
      } else if (k == key::alt('S')) {
        t.g.view_stats_on = !t.g.view_stats_on;
        if (!t.g.view_comment_on) CHANGE_TEXT(t, t.g.view_stats_on ? 2 : 1);
        HORIZ_SCALE(t, v);
      } else if (k == key::alt('C')) {
        t.g.view_comment_on = !t.g.view_comment_on;
        for (const int n : t.g.view_comment_on ? std::array{6, 3, 5} : std::array{7, 4, 8})
          CHANGE_TEXT(t, n);
        if (!t.g.view_comment_on && t.g.view_stats_on) CHANGE_TEXT(t, 2);
        redraw = false;
      } else if (k == key::alt('P')) {
        if (!print_graph(t, v)) break;
        continue;  // keys typed during the print and its message are the next ones
      } else {
        redraw = false;
      }
      if (redraw) draw_data(t);
      con.clear_keys();
    }
    gk::SETTEXT(t.kit);
  }
  con.clear_keys();
  blank.close();
  STATUS(t, "main");
}

}  // namespace kr::app
