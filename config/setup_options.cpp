/*
 * Turns a command line into a CommandLine, using a table whose rows describe the setup options.
 * parse_command joins the program's own rows with the setup rows its Variant offers, has the
 * arguments split against that list, then handles each given option in turn. Setup values go
 * through take_setup_option into c.setup, and own options go to the caller's callback. Checks that
 * need the whole line, the threshold pair and the presence of --run, come after the loop. The
 * first refusal ends the work with its reason in c.error.
 */
#include "config/setup_options.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/wide_settings.h"
#include "platform/text/fixed_string.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {

// One row an option; a new option is one more row here and its line in take_setup_option.
constexpr OptionRow all_options[] = {
    {"from", "LOCATION", "Transfer From: a drive and directory, such as F:\\LOAD\\",
     ValueKind::location},
    {"to", "LOCATION", "Transfer To: a drive and directory, such as N:\\ (NUL for Read Only)",
     ValueKind::location},
    {"size", "SIZE", "Transfer Size: a listed size in Kb", ValueKind::size},
    {"samples", "N", "Samples: how many samples the run takes", ValueKind::number, 1,
     program_samples, "samples", "count"},
    {"continuous", nullptr, "samples without end (until --for, --until or a signal ends it)",
     ValueKind::none, 0, 0, "", "count"},
    {"every", "SECONDS", "Frequency: the seconds between samples (0: Continuous)",
     ValueKind::frequency},
    {"vary", nullptr, "Variable: the interval varied at random by up to 2 seconds", ValueKind::none,
     0, 0, "", "interval"},
    {"steady", nullptr, "Non-Variable: the interval as set", ValueKind::none, 0, 0, "", "interval"},
    {"read-only", nullptr, "Read Only: read the load file into the null device", ValueKind::none, 0,
     0, "", "mode"},
    {"read-write", nullptr, "Read/Write: copy the load file to the To location", ValueKind::none, 0,
     0, "", "mode"},
    {"both-ways", nullptr, "Bi-Directional: copy it back in the same sample", ValueKind::none, 0, 0,
     "", "direction"},
    {"one-way", nullptr, "Uni-Directional", ValueKind::none, 0, 0, "", "direction"},
    // The picker's entry holds three digits.
    {"files", "N", "Multi-File: N target file names in turn (0: a single name)", ValueKind::number,
     0, 999, "file names"},
    {"at", "HH:MM", "Schedule: start at this time (today, or tomorrow once it has passed)",
     ValueKind::time_of_day},
    {"until", "HH:MM", "Schedule: end at the first sample from this time on",
     ValueKind::time_of_day},
    // The timed copy's blocks; 30,000 bytes is the figure old results mean.
    {"block", "SIZE",
     "Block Size: the bytes each read and write of the timed copy moves\n"
     "(30000, the default: the figure old results mean)",
     ValueKind::block_size, min_block_size, max_block_size, "bytes"},
    // Today's rates, up to 30 GB/s; KB are of 1,000 bytes, as kr_proc.bat is told. The
    // picker's count entry holds four digits.
    {"below", "KBS",
     "Threshold: start kr_proc.bat when the average E.T.R. is below KBS\n"
     "KB/s, a KB of 1,000 bytes (0: off)",
     ValueKind::rate, 0, max_low_kbs, "KB/s"},
    {"count", "N", "Threshold: ... over each window of N samples", ValueKind::number, 0, 9999,
     "samples"},
};

// Both names depend on one setup item, so offers grants or withholds the pair together.
bool is_threshold(std::string_view name) {
  return name == "below" || name == "count";
}
bool is_schedule(std::string_view name) {
  return name == "at" || name == "until";
}

// Decides by the variant whether a row exists for this program. setup_options and
// take_setup_option both ask it, so an option left out of the list is also refused when taken.
bool offers(const Variant& v, std::string_view name) {
  auto has = [&](SetupItem item) {
    return std::find(v.setup_items.begin(), v.setup_items.end(), item) != v.setup_items.end();
  };
  if (is_threshold(name)) return has(SetupItem::threshold);
  if (is_schedule(name)) return has(SetupItem::schedule);
  // Only a program that keeps no results may run without end.
  if (name == "continuous") return v.run_log == RunLog::count;
  // Rows not tested above belong to every program; an option for some programs only needs its own
  // test before this line.
  return true;
}

// F:/LOAD/ becomes F:\LOAD\, so a location can be typed without backslashes, which a shell may
// treat specially.
std::string location(const std::string& text) {
  std::string s(clip(left_justify(text)));
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

}  // namespace

std::vector<OptionRow> setup_options(const Variant& v) {
  std::vector<OptionRow> list;
  for (const OptionRow& o : all_options)
    if (offers(v, o.name)) list.push_back(o);
  return list;
}

std::string take_setup_option(SetupOptions& o, std::string_view name, std::string_view value,
                              const Variant& v) {
  // The search covers the whole table, so offers must still be asked; a row of another program
  // gets the same answer as an unknown name.
  const OptionRow* row = find_row(all_options, name);
  if (row == nullptr || !offers(v, name)) return "not an option of this program";
  const TakenValue taken = take_value(*row, value, v);
  // Nothing has been stored yet, so a refused value leaves o as it was.
  if (!taken.why.empty()) return taken.why;
  const int64_t n = taken.number;
  if (name == "from" || name == "to") {
    (name == "from" ? o.from : o.to) = location(taken.text);
    (name == "from" ? o.from_given : o.to_given) = taken.text;
  } else if (name == "size") {
    o.size = SizeOption{n, taken.bytes};
  } else if (name == "samples") {
    o.samples = n;
  } else if (name == "continuous") {
    o.continuous = true;
  } else if (name == "every") {
    o.every = static_cast<int16_t>(n);
  } else if (name == "vary" || name == "steady") {
    // --steady stores false, which differs from leaving the optional empty: empty keeps the stored
    // setting, false replaces it.
    o.vary = name == "vary";
  } else if (name == "read-only" || name == "read-write") {
    o.read_only = name == "read-only";
  } else if (name == "both-ways" || name == "one-way") {
    o.both_ways = name == "both-ways";
  } else if (name == "files") {
    // The row's upper limit of 999 fits int16_t.
    o.files = static_cast<int16_t>(n);
  } else if (is_schedule(name)) {
    (name == "at" ? o.at : o.until) = static_cast<int32_t>(n);
  } else if (name == "block") {
    o.block = static_cast<int32_t>(n);
  } else if (is_threshold(name)) {
    (name == "below" ? o.below : o.count) = static_cast<int32_t>(n);
  }
  // A table row with no branch above would also end here, reported as taken although its value was
  // stored nowhere.
  return {};
}

std::string setup_options_conflict(const SetupOptions& o) {
  // A rate of 0 switches the notification off, and needs no count.
  if (o.below && *o.below != 0 && !o.count) return "--below needs --count";
  // --below 0 --count 5 passes, since below is given even though it is 0; --count 5 alone is
  // refused.
  if (o.count && !o.below) return "--count needs --below";
  return {};
}

// Fields of c are set but never reset, so the caller passes a fresh CommandLine and looks at
// c.error before using the rest.
void parse_command(const std::vector<std::string>& args, std::span<const OptionRow> own,
                   const Variant& v, const OwnOption& take_own, CommandLine& c) {
  // row points into this vector during the loop below, so it must stay alive and unchanged until
  // then.
  const std::vector<OptionRow> setup = setup_options(v);
  std::vector<LongOption> known;
  for (const OptionRow& r : own) known.push_back({r.name, r.value != nullptr});
  for (const OptionRow& r : setup) known.push_back({r.name, r.value != nullptr});
  const ParsedOptions p = parse_long_options(args, known);
  if (!p.error.empty()) {
    c.error = p.error;
    c.form_error = true;
    return;
  }
  bool run_options = false;
  std::map<std::string, std::string> seen;  // an option, or a choice, and who gave it
  for (const GivenOption& g : p.given) {
    // Own rows are searched first, so an own option hides a setup option of the same name.
    const OptionRow* own_row = find_row(own, g.name);
    const OptionRow* row = own_row != nullptr ? own_row : find_row(setup, g.name);
    if (seen.count(g.name) != 0) {
      c.error = "--" + g.name + " is given twice";
      return;
    }
    seen[g.name] = g.name;
    if (row->choice != nullptr) {
      // The prefix keeps choices apart from option names. --samples belongs to the choice "count",
      // and without the prefix a later --count would be refused as given twice. When the choice is
      // already taken, emplace leaves the first entry in place, so at->second names the earlier
      // option.
      const auto [at, fresh] = seen.emplace(std::string("choice:") + row->choice, g.name);
      if (!fresh) {
        c.error = "--" + at->second + " and --" + g.name + " do not go together";
        return;
      }
    }
    if (g.name == "run") {
      c.run = true;
      continue;
    }
    if (g.name == "help" || g.name == "version") {
      (g.name == "help" ? c.help : c.version) = true;
      continue;
    }
    // Reached only by options other than --run, --help and --version, which have continued above.
    run_options = true;
    std::string why;
    if (own_row == nullptr) {
      why = take_setup_option(c.setup, g.name, g.value, v);
    } else {
      const TakenValue taken = take_value(*own_row, g.value, v);
      // take_own sees only values that take_value accepted.
      why = taken.why.empty() ? take_own(*own_row, taken) : taken.why;
    }
    if (!why.empty()) {
      c.error =
          "--" + g.name + (row->value != nullptr ? " " + shown_value(g.value) : "") + ": " + why;
      return;
    }
  }
  // --help --count 5 passes without the checks below, but a bad value in the loop has already been
  // refused.
  if (c.help || c.version) return;
  if (std::string why = setup_options_conflict(c.setup); !why.empty()) {
    c.error = why;
    return;
  }
  if (!c.run && run_options) {
    c.error = "these options go with --run";
    c.form_error = true;
  }
}

}  // namespace kr::app
