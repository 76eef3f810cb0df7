#include "config/setup_options.h"

#include <algorithm>
#include <vector>

#include "platform/clock/calendar.h"
#include "platform/text/fixed_string.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {

constexpr SetupOption all_options[] = {
    {"from", "LOCATION", "Transfer From: a drive and directory, such as F:\\LOAD\\"},
    {"to", "LOCATION", "Transfer To: a drive and directory, such as N:\\"},
    {"size", "SIZE", "Transfer Size: a listed size in Kb (1 2 4 ... 1024 2048), or bytes as 1500B"},
    {"samples", "N", "Samples: how many samples the run takes"},
    {"continuous", nullptr, "samples without end (until --for, --until or a signal ends it)"},
    {"every", "SECONDS", "Frequency: 0 (Continuous), 5 10 15 30 60 120 300 600 or 900"},
    {"vary", nullptr, "Variable: the interval varied at random by up to 2 seconds"},
    {"steady", nullptr, "Non-Variable: the interval as set"},
    {"read-only", nullptr, "Read Only: read the load file into the null device"},
    {"read-write", nullptr, "Read/Write: copy the load file to the To location"},
    {"both-ways", nullptr, "Bi-Directional: copy it back in the same sample"},
    {"one-way", nullptr, "Uni-Directional"},
    {"files", "N", "Multi-File: N target file names in turn (0: a single name)"},
    {"at", "HH:MM", "Schedule: start at this time (today, or tomorrow once it has passed)"},
    {"until", "HH:MM", "Schedule: end at the first sample from this time on"},
    {"below", "KBS", "Threshold: start kr_proc.bat when the average E.T.R. is below KBS"},
    {"count", "N", "Threshold: ... over each window of N samples"},
};

bool is_threshold(std::string_view name) {
  return name == "below" || name == "count";
}
bool is_schedule(std::string_view name) {
  return name == "at" || name == "until";
}

bool offers(const Variant& v, std::string_view name) {
  auto has = [&](SetupItem item) {
    return std::find(v.setup_items.begin(), v.setup_items.end(), item) != v.setup_items.end();
  };
  if (is_threshold(name)) return has(SetupItem::threshold);
  if (is_schedule(name)) return has(SetupItem::schedule);
  // Only a program that keeps no results may run without end.
  if (name == "continuous") return v.run_log == RunLog::count;
  return true;
}

std::optional<int64_t> whole_number(std::string_view text, int64_t low, int64_t high) {
  const std::string_view t = clip(left_justify(text));
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  if (t.size() > 12) return std::nullopt;
  const int64_t n = text_to_int(t);
  if (n < low || n > high) return std::nullopt;
  return n;
}

std::optional<SizeOption> parse_size(std::string_view text) {
  std::string t = lower_ascii(clip(left_justify(text)));
  size_t digits_end = 0;
  while (digits_end < t.size() && t[digits_end] >= '0' && t[digits_end] <= '9') ++digits_end;
  const std::string unit = t.substr(digits_end);
  const std::optional<int64_t> n = whole_number(t.substr(0, digits_end), 0, 2'147'483'647);
  if (!n) return std::nullopt;
  if (unit.empty() || unit == "k" || unit == "kb") return SizeOption{*n, false};
  if (unit == "b" || unit == "bytes") return SizeOption{*n, true};
  return std::nullopt;
}

std::string location(std::string_view text) {
  std::string s(clip(left_justify(text)));
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

}  // namespace

std::vector<SetupOption> setup_options(const Variant& v) {
  std::vector<SetupOption> list;
  for (const SetupOption& o : all_options)
    if (offers(v, o.name)) list.push_back(o);
  return list;
}

std::string take_setup_option(SetupOptions& o, std::string_view name, std::string_view value,
                              const Variant& v) {
  if (!offers(v, name)) return "not an option of this program";
  if (name == "from" || name == "to") {
    (name == "from" ? o.from : o.to) = location(value);
  } else if (name == "size") {
    const std::optional<SizeOption> s = parse_size(value);
    if (!s) return "a size is a number of Kb (64, 64Kb) or of bytes (1500B)";
    if (s->bytes && !v.other_size) return "this program takes only the listed sizes in Kb";
    o.size = s;
  } else if (name == "samples") {
    const auto n = whole_number(value, 0, v.max_samples);
    if (!n) return "from 0 to " + digits(v.max_samples) + " samples";
    o.samples = *n;
  } else if (name == "continuous") {
    o.continuous = true;
  } else if (name == "every") {
    const auto n = whole_number(value, 0, 900);
    if (!n || std::find(frequency_seconds.begin(), frequency_seconds.end(), *n) ==
                  frequency_seconds.end())
      return "the seconds are one of 0 5 10 15 30 60 120 300 600 900";
    o.every = static_cast<int16_t>(*n);
  } else if (name == "vary" || name == "steady") {
    o.vary = name == "vary";
  } else if (name == "read-only" || name == "read-write") {
    o.read_only = name == "read-only";
  } else if (name == "both-ways" || name == "one-way") {
    o.both_ways = name == "both-ways";
  } else if (name == "files") {
    // The picker's entry holds three digits.
    const auto n = whole_number(value, 0, 999);
    if (!n) return "from 0 to 999 file names";
    o.files = static_cast<int16_t>(*n);
  } else if (is_schedule(name)) {
    const std::string_view t = clip(left_justify(value));
    const std::optional<int32_t> c = t.empty() ? std::nullopt : parse_time(t);
    if (!c || *c == 0) return "a time of day is HH:MM, from 00:00 to 23:59";
    (name == "at" ? o.at : o.until) = *c;
  } else if (is_threshold(name)) {
    // The picker's entries hold four digits.
    const auto n = whole_number(value, 0, 9999);
    if (!n) return "from 0 to 9999";
    (name == "below" ? o.below : o.count) = static_cast<int32_t>(*n);
  } else {
    return "not an option of this program";
  }
  return {};
}

std::string setup_options_conflict(const SetupOptions& o) {
  if (o.samples && o.continuous) return "--samples and --continuous do not go together";
  // A rate of 0 switches the notification off, and needs no count.
  if (o.below && *o.below != 0 && !o.count) return "--below needs --count";
  if (o.count && !o.below) return "--count needs --below";
  return {};
}

std::optional<int64_t> parse_duration(std::string_view text) {
  std::string t = lower_ascii(clip(left_justify(text)));
  int64_t unit = 1000;
  if (!t.empty() && (t.back() == 's' || t.back() == 'm' || t.back() == 'h')) {
    unit = t.back() == 's' ? 1000 : t.back() == 'm' ? 60'000 : 3'600'000;
    t.pop_back();
  }
  // Up to a year, which keeps the product far inside 64 bits.
  const std::optional<int64_t> n = whole_number(t, 1, int64_t{366} * 24 * 3600);
  if (!n || *n * unit > int64_t{366} * 24 * 3'600'000) return std::nullopt;
  return *n * unit;
}

std::optional<int32_t> parse_stall(std::string_view text) {
  const std::optional<int64_t> n = whole_number(text, 1, 86'400);
  if (!n) return std::nullopt;
  return static_cast<int32_t>(*n);
}

void parse_command(const std::vector<std::string>& args, std::span<const OptionHelp> own,
                   const Variant& v, const OwnOption& take_own, CommandLine& c) {
  std::vector<LongOption> known;
  add_known(known, own);
  add_known(known, setup_options(v));
  const ParsedOptions p = parse_long_options(args, known);
  if (!p.error.empty()) {
    c.error = p.error;
    return;
  }
  bool run_options = false;
  for (const GivenOption& g : p.given) {
    if (g.name == "run") {
      c.run = true;
      continue;
    }
    if (g.name == "help" || g.name == "version") {
      (g.name == "help" ? c.help : c.version) = true;
      continue;
    }
    run_options = true;
    const bool setup =
        std::none_of(own.begin(), own.end(), [&](const OptionHelp& o) { return g.name == o.name; });
    if (std::string why = setup ? take_setup_option(c.setup, g.name, g.value, v) : take_own(g);
        !why.empty()) {
      c.error = "--" + g.name + " " + g.value + ": " + why;
      return;
    }
  }
  if (c.help || c.version) return;
  if (std::string why = setup_options_conflict(c.setup); !why.empty()) {
    c.error = why;
    return;
  }
  if (!c.run && run_options) c.error = "these options go with --run";
}

}  // namespace kr::app
