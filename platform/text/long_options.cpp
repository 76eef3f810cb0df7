/*
 * Turns command-line words into pairs of option name and value, stopping with one error line at
 * the first word it cannot take. parse_long_options walks the words once against a table of known
 * options, which add_known fills from the same kind of entries that help_line formats. Unaccepted
 * words pass through shown_value on their way into a message, so control bytes in them appear as
 * escapes.
 */
#include "platform/text/long_options.h"

#include <cstdio>

namespace kr {

namespace {

// The length of the well-formed UTF-8 character at the start of s, or 0.
size_t utf8_length(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  // Leads from 0xF5 up land in the 3-byte case here, so the next line has to refuse them by value;
  // 0x80 to 0xC1 start no character and give 0.
  size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (lead >= 0xF5 || n == 0 || s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((b(i) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and what lies past U+10FFFF.
  if ((lead == 0xE0 && b(1) < 0xA0) || (lead == 0xED && b(1) >= 0xA0) ||
      (lead == 0xF0 && b(1) < 0x90) || (lead == 0xF4 && b(1) >= 0x90))
    return 0;
  // C1 controls (U+0080 to U+009F) start escape sequences too.
  if (lead == 0xC2 && b(1) < 0xA0) return 0;
  return n;
}

}  // namespace

std::string shown_value(std::string_view value) {
  if (value.empty()) return "''";
  std::string out;
  while (!value.empty()) {
    const unsigned char c = static_cast<unsigned char>(value[0]);
    // A length of 0 leads to the escapes below, which consume a single byte, so an ill-formed
    // sequence is taken up again at its next byte: 0xC3 followed by A shows as \xC3A.
    size_t n = c >= 0x20 && c < 0x7F ? 1 : c >= 0x80 ? utf8_length(value) : 0;
    if (n > 0) {
      out.append(value.substr(0, n));
    } else if (c == '\n' || c == '\t' || c == '\r' || c == 0x1B) {
      out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : c == '\r' ? "\\r" : "\\e";
      n = 1;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
      n = 1;
    }
    value.remove_prefix(n);
  }
  return out;
}

ParsedOptions parse_long_options(const std::vector<std::string>& args,
                                 const std::vector<LongOption>& known) {
  ParsedOptions p;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The size test also refuses a bare --, which names no option.
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      p.error = "unexpected argument " + shown_value(a) + " (options begin with --)";
      return p;
    }
    const size_t eq = a.find('=');
    // Cut at the first =, so --a=b=c gives the name a and the value b=c.
    const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const LongOption* option = nullptr;
    for (const LongOption& k : known)
      if (k.name == name) option = &k;
    if (option == nullptr) {
      p.error = "unknown option --" + shown_value(name);
      return p;
    }
    GivenOption g{name, {}};
    if (option->takes_value) {
      if (eq != std::string::npos) {
        g.value = a.substr(eq + 1);
      } else if (i + 1 < args.size() && args[i + 1].compare(0, 2, "--") != 0) {
        // Stepping i past the value keeps the loop from reading it as an option. One leading dash
        // is accepted, as in -5.
        g.value = args[++i];
      } else if (i + 1 < args.size()) {
        // An option where the value should stand is a value forgotten.
        p.error = "option --" + name + " needs a value; " + shown_value(args[i + 1]) +
                  " is an option (--" + name + "=VALUE takes a value that begins with --)";
        return p;
      } else {
        p.error = "option --" + name + " needs a value";
        return p;
      }
    } else if (eq != std::string::npos) {
      p.error = "option --" + name + " takes no value";
      return p;
    }
    // A repeated option is kept as a further entry, so the caller decides which one counts.
    p.given.push_back(std::move(g));
  }
  return p;
}

std::string help_line(const OptionHelp& o) {
  std::string left = std::string("  --") + o.name + (o.value ? std::string(" ") + o.value : "");
  // Filled to 20 characters plus the blank below, the help starts in column 22; a longer left part
  // is not cut and pushes its help to the right.
  if (left.size() < 20) left.resize(20, ' ');
  return left + " " + o.help + "\n";
}

void add_known(std::vector<LongOption>& known, std::span<const OptionHelp> options) {
  for (const OptionHelp& o : options) known.push_back({o.name, o.value != nullptr});
}

}  // namespace kr
