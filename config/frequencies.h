// The Frequency list: each interval between samples in seconds with its item in the picker.
// The picker, the command line's check and its help all read this one list.
#pragma once

#include <array>
#include <cstdint>

namespace kr::app {

struct Frequency {
  int16_t seconds;  // 0: Continuous
  const char* item;
};
inline constexpr std::array<Frequency, 10> frequencies = {{
    {0, " Continuous "},
    {5, "  5 Seconds "},
    {10, " 10 Seconds "},
    {15, " 15 Seconds "},
    {30, " 30 Seconds "},
    {60, "  1 Minute  "},
    {120, "  2 Minutes "},
    {300, "  5 Minutes "},
    {600, " 10 Minutes "},
    {900, " 15 Minutes "},
}};

}  // namespace kr::app
