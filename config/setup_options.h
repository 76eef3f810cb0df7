// The setup a command line gives a run nobody watches: one option for each choice of the
// Setup pull-down, its value checked as the picker checks what is typed into it, and the
// parse of a whole command line against a program's rows. What is not given stays as
// stored.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/option_rows.h"
#include "core/variant.h"
#include "platform/text/long_options.h"

namespace kr::app {

// A Transfer Size as given: a number of Kb from the list, or bytes ("-Other-").
struct SizeOption {
  int64_t number = 0;
  bool bytes = false;
};

struct SetupOptions {
  std::optional<std::string> from, to;  // DOS locations in code page 437, "/" read as "\"
  std::string from_given, to_given;     // as given (in code page 437), for messages
  std::optional<SizeOption> size;
  std::optional<int64_t> samples;
  bool continuous = false;  // as many samples as the program takes
  std::optional<int16_t> every;
  std::optional<bool> vary;             // --vary / --steady
  std::optional<bool> read_only;        // --read-only / --read-write
  std::optional<bool> both_ways;        // --both-ways / --one-way
  std::optional<int16_t> files;         // Multi-File names; 0: a single name
  std::optional<int32_t> at, until;     // clock values of the scheduled start and end
  std::optional<int32_t> below, count;  // threshold rate (KB/s) and window (samples)
  std::optional<int32_t> block;         // the timed copy's block size in bytes
};

// The setup options of a program, as its Setup pull-down has them.
std::vector<OptionRow> setup_options(const Variant& v);

// What every program's command line holds: --run, --help, --version and the setup.
struct CommandLine {
  bool run = false, help = false, version = false;
  SetupOptions setup;
  std::string error;  // why the command line cannot be taken; empty when it can
  // The error is of the command line's form (an unknown option, a value missing), where a
  // pointer to --help helps; a value or a combination refused names its rule itself.
  bool form_error = false;
};

// Takes one of a program's own options into its command: the row's value as taken.
// Empty when taken, otherwise why its value cannot be.
using OwnOption = std::function<std::string(const OptionRow& r, const TakenValue& value)>;

// Parses args against the program's own rows and the setup options of v into c: --run,
// --help and --version, the setup's values as its pickers check them, and every other own
// option through take_own. Every option but --help and --version goes with --run; an
// option given twice, or two of one choice, are refused.
void parse_command(const std::vector<std::string>& args, std::span<const OptionRow> own,
                   const Variant& v, const OwnOption& take_own, CommandLine& c);

// Takes the value of the setup option name (without its dashes; a flag's value is empty)
// into o. Empty when taken, otherwise why the value cannot be taken.
std::string take_setup_option(SetupOptions& o, std::string_view name, std::string_view value,
                              const Variant& v);

// Why the options given do not go together (a threshold rate without its count); empty
// when they do.
std::string setup_options_conflict(const SetupOptions& o);

}  // namespace kr::app
