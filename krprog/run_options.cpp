/*
 * Turns krprog's arguments into a TesterCommand and writes the option list and the help text, all
 * from the one table own_options followed by the setup options of the tester's variant. The parser
 * fills the common part of the command, and a callback stores the values that belong to krprog
 * alone. Nothing is run or opened here; the command goes back to the caller, which acts on it.
 */
#include "krprog/run_options.h"

#include "core/variant.h"
#include "platform/text/long_options.h"

namespace kr::app {

namespace {

constexpr OptionRow own_options[] = {
    {"run", nullptr, "run the stored setup without a screen, as Run, Text runs it"},
    {"json", nullptr, "JSON Lines on stdout (a sample a line, then a summary) instead of CSV"},
    {"save", "NAME", "save the results set as NAME (NAME.KRD, .k01, .hdr, .mem) at the end",
     ValueKind::name},
    {"stall", "SECONDS", "a copy that moves no byte this long is a failed sample (60)",
     ValueKind::number, 1, 86'400, "seconds"},
    {"help", nullptr, "this list"},
    {"version", nullptr, "the version, the commit it was built from, the libraries it found"},
};

}  // namespace

// No check follows the parsing, so a command with a bad option comes back as a normal return
// value. The caller must look at c.error before it uses the other fields, as krprog_command does.
TesterCommand tester_command(const std::vector<std::string>& args) {
  TesterCommand c;
  parse_command(
      args, own_options, tester_variant(),
      [&c](const OptionRow& r, const TakenValue& value) {
        // A row without a line below, such as run, changes none of the three fields TesterCommand
        // adds. A new option with a value needs its row in the table and its line here.
        const std::string_view name = r.name;
        if (name == "json") c.json = true;
        // The name is kept as text; run_unattended checks it with set_name_status before the first
        // copy.
        if (name == "save") c.save = value.text;
        if (name == "stall") c.stall_s = static_cast<int32_t>(value.number);
        return std::string();
      },
      c);
  return c;
}

std::vector<OptionRow> tester_options() {
  std::vector<OptionRow> rows(std::begin(own_options), std::end(own_options));
  for (const OptionRow& o : setup_options(tester_variant())) rows.push_back(o);
  return rows;
}

std::string tester_usage() {
  std::string s =
      "usage: krprog                     the tester on the full screen\n"
      "       krprog --run [OPTION]...   the stored setup of this directory (krconfig.dat),\n"
      "                                  changed by the options given, run without a screen\n"
      "\n";
  for (const OptionRow& o : own_options) s += help_line(o, tester_variant());
  s += "\nSetup, stored as the Setup pull-down stores it (what is not given stays):\n";
  for (const OptionRow& o : setup_options(tester_variant())) s += help_line(o, tester_variant());
  // This text is written by hand, unlike the option lines above it. The exit statuses repeat the
  // numbers of run_status, so a change there must be made here too.
  s += "\nOne line a sample on stdout: CSV under its column names (record, start, finish,\n"
       "seconds, kbytes_per_second, bytes, failed, direction, and the return leg's for\n"
       "--both-ways), or with --json a JSON object a sample and a summary (\"schema\":1).\n"
       "Times are local with their UTC offset; E.T.R. in KB/s of 1,024 bytes. Progress on\n"
       "stderr when it is a terminal, errors always. Exit status: 0 completed (or stdout's\n"
       "reader went away), 1 an error (a copy failed, a file could not be written), 2 refused\n"
       "by a rule, a bad option or Files In Use, 3 completed and the threshold fired. SIGINT,\n"
       "SIGTERM and SIGHUP end the run the orderly way (samples written, copies removed) and\n"
       "then the program by that signal.\n";
  return s;
}

}  // namespace kr::app
