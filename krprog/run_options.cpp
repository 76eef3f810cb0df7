#include "krprog/run_options.h"

#include "core/variant.h"
#include "platform/text/long_options.h"

namespace kr::app {

namespace {

constexpr OptionHelp own_options[] = {
    {"run", nullptr, "run the stored setup without a screen, as Run, Text runs it"},
    {"json", nullptr, "JSON Lines on stdout (a sample a line, then a summary) instead of CSV"},
    {"save", "NAME", "save the results set as NAME (NAME.KRD, .k01, .hdr, .mem) at the end"},
    {"stall", "SECONDS", "a copy that moves no byte this long is a failed sample (60)"},
    {"help", nullptr, "this list"},
    {"version", nullptr, "the program's name and version"},
};

}  // namespace

TesterCommand tester_command(const std::vector<std::string>& args) {
  TesterCommand c;
  parse_command(
      args, own_options, tester_variant(),
      [&c](const GivenOption& g) {
        if (g.name == "json") c.json = true;
        if (g.name == "save") c.save = g.value;
        if (g.name != "stall") return std::string();
        c.stall_s = parse_stall(g.value);
        return c.stall_s ? std::string() : std::string(stall_wanted);
      },
      c);
  return c;
}

std::string tester_usage() {
  std::string s =
      "usage: krprog                     the tester on the full screen\n"
      "       krprog --run [OPTION]...   the stored setup of this directory (krconfig.dat),\n"
      "                                  changed by the options given, run without a screen\n"
      "\n";
  for (const OptionHelp& o : own_options) s += help_line(o);
  s += "\nSetup, stored as the Setup pull-down stores it (what is not given stays):\n";
  for (const SetupOption& o : setup_options(tester_variant())) s += help_line(o);
  s += "\nOne line a sample on stdout (CSV with the export's columns, or --json); progress on\n"
       "stderr when it is a terminal, errors always. Exit status: 0 completed, 1 an error (a\n"
       "copy failed, a file could not be written), 2 refused by a rule or a bad option, 3\n"
       "completed and the threshold fired. SIGINT, SIGTERM and SIGHUP end the run the\n"
       "orderly way (samples written, copies removed) and then the program by that signal.\n";
  return s;
}

}  // namespace kr::app
