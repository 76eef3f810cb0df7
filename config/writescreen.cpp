// WRITESCREEN: a picker echoes the setting it changed into the Current Setup Parameters
// panel before it closes, in the colour the panel has there.
#include <string>

#include "config/setup_menu.h"
#include "core/config_summary.h"
#include "core/variant.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {

void show_at(Tester& t, int row, int col, std::string_view text) {
  t.p.screen().put_beneath(row, col, text);
}

// A shorter text must not leave the end of a longer one behind it.
std::string at_least(std::string text, size_t width) {
  // Only pads, never cuts: "12 Unique File Names  " has 22 characters and grows to 24.
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

}  // namespace

namespace echo {

void from_location(Tester& t, std::string_view) {
  show_at(t, 7, 46, t.SNC.A_DRVPATH.view());
}

void to_location(Tester& t, std::string_view) {
  show_at(t, 8, 46, t.SNC.B_DRVPATH.view());
}

void transfer_size(Tester& t, std::string_view) {
  // Whole division drops the remainder: with a unit of 1024, 1536 bytes show as 1.
  show_at(t, 10, 56, format_int(t.SNC.FS_SIZE / t.variant.size_unit, 9));
}

void samples(Tester& t, std::string_view count) {
  // The one echo here that reads its value argument; the others take theirs from t, which must
  // hold the new setting before they run.
  show_at(t, 11, 56, format_int(text_to_int(count), 9));
}

void interval(Tester& t, std::string_view) {
  const int seconds = t.SNC.INTERVALS;
  // Exactly 60 stays "60 Seconds"; 120 becomes "2 Minutes".
  if (seconds > 60) {
    show_at(t, 12, 62, format_int(seconds / 60, 3));
    show_at(t, 12, 66, "Minutes   ");
  } else if (seconds == 0) {
    show_at(t, 12, 62, format_int(0, 3));
    show_at(t, 12, 66, "Continuous ");
  } else {
    show_at(t, 12, 62, format_int(seconds, 3));
    show_at(t, 12, 66, "Seconds   ");
  }
  // Continuous has no interval to vary, so it shows Non-Variable even when cur_randomize is 1.
  const bool variable = seconds != 0 && t.g.cur_randomize == 1;
  show_at(t, 13, 56, variable ? "Variable    " : "Non-Variable");
}

void read_write(Tester& t, std::string_view) {
  if (t.g.cur_read_write == 1) {
    show_at(t, 14, 56, "Read/Write    ");
  } else {
    show_at(t, 14, 56, "Read Only     ");
    // Read Only also overwrites the To row. Read/Write leaves that row alone, so the location
    // there comes back only through to_location or a redraw of the panel.
    show_at(t, 8, 46, pad(t.variant.read_only_to, 26));
  }
}

void direction(Tester& t, std::string_view) {
  show_at(t, 15, 56, t.g.cur_direct_mode == 1 ? "Bi-Directional " : "Uni-Directional");
}

void threshold(Tester& t, std::string_view) {
  const Globals& g = t.g;
  // The window decides between on and off here, while SHOW_CONFIG decides by the rate.
  show_at(t, 18, 52,
          g.cur_thre_max != 0 ? threshold_text(g.cur_low_kbs, g.cur_thre_max)
                              : "Off                      ");
}

void multi_file(Tester& t, std::string_view) {
  // The switch comes from the working copy in t.g but the count from t.SNC, so both must be
  // current.
  show_at(t, 16, 52,
          t.g.cur_fill_cache == 1 ? at_least(digits(t.SNC.CACHE_HITS) + " Unique File Names  ", 24)
                                  : "Off                      ");
}

void schedule(Tester& t, std::string_view) {
  show_at(t, 17, 52, t.g.schedule_on == 1 ? "On " : "Off");
}

}  // namespace echo

void WRITESCREEN(Tester& t, ScreenWord keyword, std::string_view value) {
  // The keyword's table entry carries its echo function, so a new keyword needs an entry there and
  // no branch here.
  keyword.entry().echo(t, value);
}

}  // namespace kr::app
