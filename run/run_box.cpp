/*
 * Draws the fixed labels once, after which each call overwrites only its own rows, the numeric
 * ones through show_value so that they share a right edge.
 */
#include "run/run_box.h"

#include <algorithm>
#include <string>

#include "platform/clock/calendar.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {
constexpr form::WindowSpec run_box_spec{12, 20, 9, 23, attr::pulldown, Frame::double_line, true};
constexpr int value_col = 14, value_width = 7;
// Columns 3 to 9 hold the labels; a value may use the blank columns from 10 to 21.
constexpr int first_free_col = 10, last_inner_col = 21;
}  // namespace

RunBox::RunBox(Console& con) : w_(con, run_box_spec) {
  w_.text(2, 4, "Source");
  w_.text(2, 15, "Target");
  w_.text(3, 3, "Start");
  w_.text(4, 3, "Finish");
  w_.text(5, 3, "Time");
  w_.text(6, 3, "E.T.R.");
  w_.text(7, 3, "Samples");
}

void RunBox::show_leg(std::string_view marker, int32_t start, int32_t finish) {
  // Cut to three characters so that the marker, from column 11, stays clear of the heading at
  // column 15.
  w_.text(2, 11, std::string(marker.substr(0, 3)));
  w_.text(3, 13, format_time_seconds(start));
  w_.text(4, 13, format_time_seconds(finish));
}

void RunBox::show_seconds(double seconds) {
  show_value(5, format_fixed(seconds, value_width, 2));
}

void RunBox::show_etr(double etr) {
  show_value(6, format_fixed(etr, value_width, 2));
}

void RunBox::show_samples(int64_t samples) {
  show_value(7, format_int(samples, value_width));
}

void RunBox::show_value(int row, std::string_view text) {
  const int end = value_col + value_width - 1;
  const int len = static_cast<int>(text.size());
  // Blanking the whole free stretch first removes what a longer earlier value left. Values end at
  // column 20, so 7 characters start at 14 and 9 at 12.
  w_.blank(row, first_free_col, last_inner_col - first_free_col + 1);
  w_.text(row, std::max(end - len + 1, first_free_col), text);
}

}  // namespace kr::app
