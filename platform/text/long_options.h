// A command line of long options: --name VALUE or --name=VALUE for an option that takes a
// value, --name for a flag. Plain words and unknown names are refused, each with a line
// that says why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kr {

struct LongOption {
  std::string name;
  bool takes_value = false;
};

struct GivenOption {
  std::string name, value;
};

struct ParsedOptions {
  std::vector<GivenOption> given;  // in the order given
  std::string error;               // empty when every argument was taken
};

// args without the program's name.
ParsedOptions parse_long_options(const std::vector<std::string>& args,
                                 const std::vector<LongOption>& known);

}  // namespace kr
