/*
 * Turns krload's arguments into a LoadCommand and writes the option list and the help text. One
 * table, own_options, feeds the parser, the list and the help, so a new row appears in all three,
 * but its value is stored only once load_command has a line for its name. The setup's options are
 * fetched for krload's variant. After parsing, load_command also checks that a run has a way to
 * end, and reports a run without one through the same error field the parser uses.
 */
#include "krload/run_options.h"

#include "krload/krload_variant.h"
#include "platform/text/long_options.h"

namespace kr::app::krload {

namespace {

constexpr OptionRow own_options[] = {
    {"run", nullptr, "copy without a screen, as Run does, with the setup the options give"},
    {"for", "DURATION",
     "end after this time: 90s, 15m, 2h (seconds when bare); alone, it means --continuous",
     ValueKind::duration},
    {"verbose", nullptr, "a line on stderr each minute: the copies and bytes moved"},
    {"stall", "SECONDS", "a copy that moves no byte this long is a failed copy (60)",
     ValueKind::number, 1, 86'400, "seconds"},
    {"help", nullptr, "this list"},
    {"version", nullptr, "the version, the commit it was built from, the libraries it found"},
};

}  // namespace

LoadCommand load_command(const std::vector<std::string>& args) {
  LoadCommand c;
  parse_command(
      args, own_options, krload_variant(),
      [&c](const OptionRow& r, const TakenValue& value) {
        // A string_view makes the comparisons below compare text; two const char pointers would
        // compare addresses.
        const std::string_view name = r.name;
        if (name == "verbose") c.verbose = true;
        if (name == "for") c.for_ms = value.number;
        // The row's bounds, 1 to 86'400, fit int32_t, so the cast loses nothing within them.
        if (name == "stall") c.stall_s = static_cast<int32_t>(value.number);
        return std::string();
      },
      c);
  // The check of the run's end is for --run alone, and an error already found must not be
  // overwritten by it.
  if (!c.error.empty() || !c.run) return c;
  // A run needs an end it can reach or none at all: krload starts with no samples.
  if (c.for_ms && !c.setup.samples) c.setup.continuous = true;
  // This must follow the line above: --run --for 90s has set continuous by now and passes, while
  // --run alone is refused. With --samples and --for together continuous is left as it was, and
  // both limits stand.
  if (!c.setup.samples && !c.setup.continuous)
    c.error =
        "a run needs --samples N, --continuous or --for DURATION: without one it copies "
        "nothing";
  return c;
}

std::vector<OptionRow> load_options() {
  std::vector<OptionRow> rows(std::begin(own_options), std::end(own_options));
  for (const OptionRow& o : setup_options(krload_variant())) rows.push_back(o);
  return rows;
}

std::string load_usage() {
  std::string s =
      "usage: krload                     the load generator (Korvapump) on the full screen\n"
      "       krload --run [OPTION]...   copies without a screen with the setup the options\n"
      "                                  give (krload starts with an empty setup)\n"
      "\n";
  for (const OptionRow& o : own_options) s += help_line(o, krload_variant());
  s += "\nSetup, as the Setup pull-down sets it:\n";
  for (const OptionRow& o : setup_options(krload_variant())) s += help_line(o, krload_variant());
  s += "\nA run needs --samples, --continuous or --for. Every way out (the samples done, --for,\n"
       "SIGINT, SIGTERM, SIGHUP) removes the load file and the copies. Exit status: 0\n"
       "completed, 1 an error (a copy failed), 2 refused by a rule, a bad option or Files In\n"
       "Use; a signal ends the program by that signal after its clean-up.\n";
  return s;
}

}  // namespace kr::app::krload
