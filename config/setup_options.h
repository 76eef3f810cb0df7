// The setup a command line gives a run nobody watches: one option for each choice of the
// Setup pull-down, its value checked as the picker checks what is typed into it. What is
// not given stays as stored.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/variant.h"
#include "platform/text/long_options.h"

namespace kr::app {

// The Frequency list's intervals in seconds; 0 is Continuous.
inline constexpr std::array<int16_t, 10> frequency_seconds = {0,  5,   10,  15,  30,
                                                              60, 120, 300, 600, 900};

// A Transfer Size as given: a number of Kb from the list, or bytes ("-Other-").
struct SizeOption {
  int64_t number = 0;
  bool bytes = false;
};

struct SetupOptions {
  std::optional<std::string> from, to;  // DOS locations, "/" read as "\"
  std::optional<SizeOption> size;
  std::optional<int64_t> samples;
  bool continuous = false;  // as many samples as the program takes
  std::optional<int16_t> every;
  std::optional<bool> vary;             // --vary / --steady
  std::optional<bool> read_only;        // --read-only / --read-write
  std::optional<bool> both_ways;        // --both-ways / --one-way
  std::optional<int16_t> files;         // Multi-File names; 0: a single name
  std::optional<int32_t> at, until;     // clock values of the scheduled start and end
  std::optional<int32_t> below, count;  // threshold rate (Kb/s) and window (samples)
};

// One setup option a program takes, with its line of help.
using SetupOption = OptionHelp;

// The setup options of a program, as its Setup pull-down has them.
std::vector<SetupOption> setup_options(const Variant& v);

// What every program's command line holds: --run, --help, --version and the setup.
struct CommandLine {
  bool run = false, help = false, version = false;
  SetupOptions setup;
  std::string error;  // why the command line cannot be taken; empty when it can
};

// Takes one of a program's own options into its command; empty when taken, otherwise why
// its value cannot be.
using OwnOption = std::function<std::string(const GivenOption& g)>;

// Parses args against the program's own options and the setup options of v into c: --run,
// --help and --version, the setup's values as its pickers check them, and every other own
// option through take_own. Every option but --help and --version goes with --run.
void parse_command(const std::vector<std::string>& args, std::span<const OptionHelp> own,
                   const Variant& v, const OwnOption& take_own, CommandLine& c);

// Takes the value of the setup option name (without its dashes; a flag's value is empty)
// into o. Empty when taken, otherwise why the value cannot be taken.
std::string take_setup_option(SetupOptions& o, std::string_view name, std::string_view value,
                              const Variant& v);

// Why the options given do not go together (a threshold rate without its count); empty
// when they do.
std::string setup_options_conflict(const SetupOptions& o);

// A duration as --for takes it: a number with s, m or h (seconds when bare); milliseconds.
std::optional<int64_t> parse_duration(std::string_view text);

// The stall limit as --stall takes it: whole seconds from 1 to a day.
std::optional<int32_t> parse_stall(std::string_view text);
// What --stall's value is, said when it cannot be taken.
inline constexpr const char* stall_wanted = "the stall limit is whole seconds from 1 to 86400";

}  // namespace kr::app
