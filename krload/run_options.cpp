#include "krload/run_options.h"

#include "krload/krload_variant.h"
#include "platform/text/long_options.h"

namespace kr::app::krload {

namespace {

constexpr OptionHelp own_options[] = {
    {"run", nullptr, "copy without a screen, as Run does, with the setup the options give"},
    {"for", "DURATION", "end after this time: 90s, 15m, 2h (seconds when bare)"},
    {"verbose", nullptr, "a line on stderr each minute: the copies and bytes moved"},
    {"stall", "SECONDS", "a copy that moves no byte this long is a failed copy (60)"},
    {"help", nullptr, "this list"},
    {"version", nullptr, "the program's name and version"},
};

}  // namespace

LoadCommand load_command(const std::vector<std::string>& args) {
  LoadCommand c;
  parse_command(
      args, own_options, krload_variant(),
      [&c](const GivenOption& g) {
        if (g.name == "verbose") c.verbose = true;
        if (g.name == "stall") {
          c.stall_s = parse_stall(g.value);
          return c.stall_s ? std::string() : std::string(stall_wanted);
        }
        if (g.name != "for") return std::string();
        c.for_ms = parse_duration(g.value);
        return c.for_ms ? std::string() : "a duration is a number with s, m or h (15m)";
      },
      c);
  return c;
}

std::string load_usage() {
  std::string s =
      "usage: krload                     the load generator (Korvapump) on the full screen\n"
      "       krload --run [OPTION]...   copies without a screen with the setup the options\n"
      "                                  give (krload starts with an empty setup)\n"
      "\n";
  for (const OptionHelp& o : own_options) s += help_line(o);
  s += "\nSetup, as the Setup pull-down sets it:\n";
  for (const SetupOption& o : setup_options(krload_variant())) s += help_line(o);
  s += "\nEvery way out (the samples done, --for, SIGINT, SIGTERM, SIGHUP) removes the load file\n"
       "and the copies. Exit status: 0 completed, 1 an error (a copy failed), 2 refused by a\n"
       "rule or a bad option; a signal ends the program by that signal after its clean-up.\n";
  return s;
}

}  // namespace kr::app::krload
