/*
 * Gathers constant tables of coloured areas, menu items, panel labels and title text into the one
 * layout from which KRLOAD draws its screen and builds its menu.
 */
#include "krload/main_screen.h"

#include <array>

#include "krload/krload_variant.h"

namespace kr::app::krload {

namespace {
// Around the menu box and the panel the screen is bright white on blue.
constexpr Attr surroundings = 0x1F;

constexpr std::array<ScreenFill, 4> fills = {{
    {{1, 1, 1, 80}, attr::title},
    {{23, 1, 1, 79}, attr::file_name_block},
    {{24, 2, 1, 78}, attr::prompt_line},
    {{25, 2, 1, 75}, attr::bottom_row},
}};

// The order gives the item numbers KRLOAD switches on: Setup 1, Run 2, Exit 3. The menu box covers
// rows 4 to 10 (top 4, height 7), so rows 5, 7 and 9 stay within it.
constexpr std::array<ScreenText, 3> menu_items = {{
    {5, 5, " Setup      ", attr::menu_box},
    {7, 5, " Run        ", attr::menu_box},
    {9, 5, " Exit       ", attr::menu_box},
}};

// "KiloBytes" is fixed text and holds only while the variant's size_unit is 1024.
constexpr std::array<ScreenText, 12> panel_labels = {{
    {5, 47, "Current Setup Parameters", attr::panel},
    {7, 41, "From", attr::panel},
    {8, 41, "To", attr::panel},
    {10, 41, "Transfer Size :", attr::panel},
    {10, 66, "KiloBytes", attr::panel},
    {11, 41, "Samples       :", attr::panel},
    {12, 41, "Frequency     :", attr::panel},
    {13, 41, "Vary Frequency:", attr::panel},
    {14, 41, "Read/Write    :", attr::panel},
    {15, 41, "Direction     :", attr::panel},
    {16, 41, "Multi-File", attr::panel},
    {17, 41, "Schedule", attr::panel},
}};

constexpr std::array<ScreenText, 2> texts = {{
    {1, 37, "Korvapump", attr::title},
    {2, 68, "Version 1.0", surroundings},
}};
}  // namespace

// The variant is constexpr, so its menu_box is set before this object is initialised, whatever the
// order of globals across files.
const MainScreenLayout krload_main_screen{surroundings, fills,           krload_variant().menu_box,
                                          menu_items,   {4, 39, 16, 39}, panel_labels,
                                          texts};

}  // namespace kr::app::krload
