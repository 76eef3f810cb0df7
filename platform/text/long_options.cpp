/*
 * Walks the arguments once, matching each against the known options, and stops at the first one it
 * refuses with the reason in error. Options accepted before that stay in given. The same
 * OptionHelp table can feed both add_known and help_line, so what is parsed and what is listed
 * agree.
 */
#include "platform/text/long_options.h"

namespace kr {

ParsedOptions parse_long_options(const std::vector<std::string>& args,
                                 const std::vector<LongOption>& known) {
  ParsedOptions p;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      p.error = "unexpected argument '" + a + "'";
      return p;
    }
    const size_t eq = a.find('=');
    // The first '=' splits, so "--out=a=b" gives the name "out" and the value "a=b".
    const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const LongOption* option = nullptr;
    for (const LongOption& k : known)
      if (k.name == name) option = &k;
    if (option == nullptr) {
      p.error = "unknown option '--" + name + "'";
      return p;
    }
    GivenOption g{name, {}};
    if (option->takes_value) {
      if (eq != std::string::npos) {
        g.value = a.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value even when it starts with "--"; advancing i keeps
        // it from being read as an option.
        g.value = args[++i];
      } else {
        p.error = "option '--" + name + "' needs a value";
        return p;
      }
    } else if (eq != std::string::npos) {
      p.error = "option '--" + name + "' takes no value";
      return p;
    }
    p.given.push_back(std::move(g));
  }
  return p;
}

std::string help_line(const OptionHelp& o) {
  std::string left = std::string("  --") + o.name + (o.value ? std::string(" ") + o.value : "");
  if (left.size() < 20) left.resize(20, ' ');
  return left + " " + o.help + "\n";
}

void add_known(std::vector<LongOption>& known, std::span<const OptionHelp> options) {
  for (const OptionHelp& o : options) known.push_back({o.name, o.value != nullptr});
}

}  // namespace kr
