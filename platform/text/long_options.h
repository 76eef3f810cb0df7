// A command line of long options: --name VALUE or --name=VALUE for an option that takes a
// value, --name for a flag. Plain words, unknown names and a value that is itself an option
// (--save --json) are refused, each with a line that says why.
#pragma once

#include <span>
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

// An option as --help lists it: its long name, what its value is called (nullptr: none),
// and its line of help.
struct OptionHelp {
  const char* name;
  const char* value;
  const char* help;
};
// Its line in --help: "  --name VALUE", then the help from column 22.
std::string help_line(const OptionHelp& o);

// A value as a message shows it: on one line whatever it holds, '' when empty, control
// characters (an escape sequence, a newline) and bytes that are not UTF-8 as \e, \n, \xHH.
std::string shown_value(std::string_view value);
// Adds the options to what a parse knows.
void add_known(std::vector<LongOption>& known, std::span<const OptionHelp> options);

// args without the program's name.
ParsedOptions parse_long_options(const std::vector<std::string>& args,
                                 const std::vector<LongOption>& known);

}  // namespace kr
