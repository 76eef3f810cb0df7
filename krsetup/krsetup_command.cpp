/*
 * Answers krsetup's --help and --version and turns down other arguments. The table own_options
 * gives both the names the parser knows and the lines of the help. No settings are read or written
 * on this path.
 */
#include "krsetup/krsetup_command.h"

#include <cstdio>

#include "core/program_version.h"
#include "platform/text/long_options.h"

namespace kr::app::krsetup {

namespace {

constexpr OptionHelp own_options[] = {
    {"help", nullptr, "this list"},
    {"version", nullptr, "the version, the commit it was built from, the libraries it found"},
};

}  // namespace

std::string krsetup_usage() {
  std::string s =
      "usage: krsetup                    the printer setup on the full screen: the printer\n"
      "                                  and port (or file) the tester's graph view prints\n"
      "                                  to, kept in KRSETUP.DAT in this directory\n"
      "\n";
  for (const OptionHelp& o : own_options) s += help_line(o);
  return s;
}

// Call this with at least one argument: an empty list parses without error, holds no help and
// would end in the version text.
int krsetup_command(const std::vector<std::string>& args) {
  std::vector<LongOption> known;
  add_known(known, own_options);
  const ParsedOptions p = parse_long_options(args, known);
  if (!p.error.empty()) {
    std::fprintf(stderr, "krsetup: %s\nTry 'krsetup --help'.\n", p.error.c_str());
    return 2;
  }
  // --help wins over --version wherever it stands, as in the other programs.
  for (const GivenOption& g : p.given)
    if (g.name == "help") {
      std::fputs(krsetup_usage().c_str(), stdout);
      return 0;
    }
  // The table has two names, so with no error and no help given, what was asked for is the
  // version.
  std::fputs(version_text(krsetup_version).c_str(), stdout);
  return 0;
}

}  // namespace kr::app::krsetup
