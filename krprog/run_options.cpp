#include "krprog/run_options.h"

#include "core/variant.h"
#include "platform/text/long_options.h"

namespace kr::app {

namespace {

constexpr OptionHelp own_options[] = {
    {"run", nullptr, "run the stored setup without a screen, as Run, Text runs it"},
    {"json", nullptr, "JSON Lines on stdout (a sample a line, then a summary) instead of CSV"},
    {"save", "NAME", "save the results set as NAME (NAME.KRD, .k01, .hdr, .mem) at the end"},
    {"help", nullptr, "this list"},
    {"version", nullptr, "the program's name and version"},
};

}  // namespace

TesterCommand tester_command(const std::vector<std::string>& args) {
  TesterCommand c;
  const ParsedOptions p = parse_command(args, own_options, tester_variant());
  if (!p.error.empty()) {
    c.error = p.error;
    return c;
  }
  bool setup_given = false;
  for (const GivenOption& g : p.given) {
    if (g.name == "run") {
      c.run = true;
    } else if (g.name == "json") {
      c.json = true;
    } else if (g.name == "save") {
      c.save = g.value;
    } else if (g.name == "help") {
      c.help = true;
    } else if (g.name == "version") {
      c.version = true;
    } else {
      setup_given = true;
      if (std::string why = take_setup_option(c.setup, g.name, g.value, tester_variant());
          !why.empty()) {
        c.error = "--" + g.name + " " + g.value + ": " + why;
        return c;
      }
    }
  }
  if (c.help || c.version) return c;
  if (std::string why = setup_options_conflict(c.setup); !why.empty()) {
    c.error = why;
    return c;
  }
  if (!c.run && (setup_given || c.json || c.save)) c.error = "these options go with --run";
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
