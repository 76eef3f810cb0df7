/*
 * Lays out the fixed part of the tester's main screen as tables of fills and texts, and joins them
 * with the variant's menu box in one layout. draw_main_screen passes that layout to the shared
 * drawing overload. The values beside the labels are not in these tables.
 */
#include "krprog/main_screen.h"

#include <array>

#include "core/variant.h"

namespace kr::app {

namespace {
// Rectangles are row, column, height, width. The run date block takes rows 23 to 25 from column 61
// to 79, so the fills of rows 24 and 25 overlap it; keep the order of the entries.
constexpr std::array<ScreenFill, 6> fills = {{
    {{1, 1, 1, 80}, attr::title},
    {{2, 1, 1, 80}, attr::version_row},
    {{23, 2, 1, 53}, attr::file_name_block},
    {{23, 61, 3, 19}, attr::run_date_block},
    {{24, 2, 1, 78}, attr::prompt_line},
    {{25, 2, 1, 74}, attr::bottom_row},
}};

constexpr std::array<ScreenText, 5> menu_items = {{
    {5, 5, " File       ", attr::menu_box},
    {7, 5, " Setup      ", attr::menu_box},
    {9, 5, " Run        ", attr::menu_box},
    {11, 5, " Display    ", attr::menu_box},
    {13, 5, " Exit       ", attr::menu_box},
}};

constexpr std::array<ScreenText, 13> panel_labels = {{
    {5, 47, "Current Setup Parameters", attr::panel},
    {7, 41, "From", attr::panel},
    {8, 41, "To", attr::panel},
    {10, 41, "Transfer Size :", attr::panel},
    {10, 66, "Bytes", attr::panel},
    {11, 41, "Samples       :", attr::panel},
    {12, 41, "Frequency     :", attr::panel},
    {13, 41, "Vary Frequency:", attr::panel},
    {14, 41, "Read/Write    :", attr::panel},
    {15, 41, "Direction     :", attr::panel},
    {16, 41, "Multi-File", attr::panel},
    {17, 41, "Schedule", attr::panel},
    {18, 41, "Threshold", attr::panel},
}};

constexpr std::array<ScreenText, 4> texts = {{
    {1, 37, "Korvalen", attr::title},
    {2, 69, "Version 1.0", attr::version_row},
    {23, 2, "File Name:", attr::file_name_block},
    {23, 62, "Run Date:", attr::run_date_block},
}};
}  // namespace

// The panel starts at row 4 and is 16 rows high, so it ends at row 19, one row below the last
// label.
const MainScreenLayout tester_main_screen{
    attr::base, fills, tester_variant().menu_box, menu_items, {4, 39, 16, 39}, panel_labels, texts};

void draw_main_screen(Screen& s) {
  draw_main_screen(s, tester_main_screen);
}

}  // namespace kr::app
