// The key words of the Setup panel's echo and the panel line each rewrites. A program
// whose panel differs gets a table of its own beside this one, and its own word type.
#pragma once

#include <array>
#include <string_view>

#include "core/keyword.h"
#include "core/tester.h"

namespace kr::app {

// Writes one setting's panel line; value is the text a picker has just accepted.
using Echo = void (*)(Tester& t, std::string_view value);

struct EchoEntry {
  std::string_view word;
  Echo echo;
};

namespace echo {
void from_location(Tester& t, std::string_view);
void to_location(Tester& t, std::string_view);
void transfer_size(Tester& t, std::string_view);
void samples(Tester& t, std::string_view count);
void interval(Tester& t, std::string_view);
void read_write(Tester& t, std::string_view);
void direction(Tester& t, std::string_view);
void threshold(Tester& t, std::string_view);
void multi_file(Tester& t, std::string_view);
void schedule(Tester& t, std::string_view);
}  // namespace echo

inline constexpr std::array<EchoEntry, 11> tester_echoes = {{
    {"select_drv_a", echo::from_location},
    {"select_drv_b", echo::to_location},
    {"trans_size", echo::transfer_size},
    {"iterations", echo::samples},
    {"intervals", echo::interval},
    {"selrwmode", echo::read_write},
    {"direction", echo::direction},
    {"sethreshold", echo::threshold},
    {"cache_mode", echo::multi_file},
    {"cache_prompt", echo::multi_file},
    {"setwaits", echo::schedule},
}};

using ScreenWord = KeyWord<tester_echoes>;

}  // namespace kr::app
