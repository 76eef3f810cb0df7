/*
 * Turns the text given for a command-line option into a number or code page 437 text, and words
 * what the option accepts, both by the rule its row carries. take_value branches on the row's kind
 * and answers with a value or a reason for refusing it; callers must look at the reason first,
 * since a number may be filled in beside it. Refusals of numbers, seconds and unlisted sizes quote
 * limits_text, which help_line prints too, and the listed values come from the same tables the
 * checks search. No state is kept between calls.
 */
#include "config/option_rows.h"

#include <algorithm>

#include "config/frequencies.h"
#include "config/load_file.h"
#include "core/wide_settings.h"
#include "platform/clock/calendar.h"
#include "platform/text/fixed_string.h"
#include "platform/text/long_options.h"
#include "platform/text/number_format.h"
#include "platform/text/utf8.h"

namespace kr::app {

namespace {

// Digits only, with blanks around them ignored: a sign, a point or an inner blank gives nothing,
// as does empty text. Both bounds are inclusive.
std::optional<int64_t> whole_number(std::string_view text, int64_t low, int64_t high) {
  const std::string_view t = clip(left_justify(text));
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // Caps the digits before conversion, leading zeros included, so a long string of digits is
  // refused here and never reaches text_to_int.
  if (t.size() > 12) return std::nullopt;
  const int64_t n = text_to_int(t);
  if (n < low || n > high) return std::nullopt;
  return n;
}

// A size: a number of Kb (64, 64K, 64Kb) or of bytes (1500B), never nothing.
TakenValue take_size(std::string_view text, const Variant& v) {
  const std::string t = lower_ascii(clip(left_justify(text)));
  size_t digits_end = 0;
  while (digits_end < t.size() && t[digits_end] >= '0' && t[digits_end] <= '9') ++digits_end;
  // Whatever follows the digits is the unit, so a blank between them counts as part of it: "64kb"
  // is taken, "64 kb" is not.
  const std::string unit = t.substr(digits_end);
  const std::optional<int64_t> n = whole_number(t.substr(0, digits_end), 0, 2'147'483'647);
  TakenValue taken;
  if (n && (unit == "b" || unit == "bytes")) {
    taken.number = *n;
    taken.bytes = true;
    if (!v.other_size) taken.why = "this program takes only the listed sizes in Kb";
    // Comes after the check of the variant, so for 0 bytes this reason replaces that one.
    if (*n == 0) taken.why = "a load file of 0 bytes measures nothing";
    return taken;
  }
  if (!n || !(unit.empty() || unit == "k" || unit == "kb")) {
    taken.why = "a size is a number of Kb (64, 64Kb)" +
                std::string(v.other_size ? " or of bytes (1500B)" : "");
    return taken;
  }
  // The number stays in Kb, with bytes left false. It can't simply be multiplied by 1,024: the
  // list gives 1024 Kb as 1,024,000 bytes.
  taken.number = *n;
  const bool listed = std::any_of(transfer_sizes.begin(), transfer_sizes.end(),
                                  [&](const TransferSize& s) { return text_to_int(s.item) == *n; });
  // limits_text looks only at the kind for a size, so a makeshift row is enough to get the list.
  if (!listed)
    taken.why = "not a listed size (" + limits_text({"size", "SIZE", "", ValueKind::size}, v) + ")";
  return taken;
}

}  // namespace

int64_t most_of(const OptionRow& r, const Variant& v) {
  return r.most == program_samples ? v.max_samples : r.most;
}

std::string limits_text(const OptionRow& r, const Variant& v) {
  std::string s;
  switch (r.kind) {
    case ValueKind::number:
      return digits(r.least) + " to " + digits(most_of(r, v));
    case ValueKind::rate:
      return digits(r.least) + " to " + digits(r.most) + ", or as 110M, 30G";
    case ValueKind::block_size:
      return digits(r.least) + " to " + digits(r.most) + ", or as 64K, 1M";
    case ValueKind::frequency:
    case ValueKind::size:
      for (const std::string& a : allowed_values(r, v)) s += (s.empty() ? "" : " ") + a;
      if (r.kind == ValueKind::frequency) return "one of " + s;
      return s + " Kb" + (v.other_size ? "; bytes as 1500B" : "");
    // The other kinds have no limits to show; help_line takes the empty text as a sign to add no
    // brackets.
    default:
      return s;
  }
}

std::vector<std::string> allowed_values(const OptionRow& r, const Variant&) {
  std::vector<std::string> values;
  if (r.kind == ValueKind::frequency)
    for (const Frequency& f : frequencies) values.push_back(digits(f.seconds));
  // The first four characters of an item hold its number: " 128 Kb " gives " 128", then "128".
  if (r.kind == ValueKind::size)
    for (const TransferSize& s : transfer_sizes)
      values.emplace_back(clip(left_justify(std::string_view(s.item).substr(0, 4))));
  return values;
}

std::string help_line(const OptionRow& r, const Variant& v) {
  // A help of more lines holds "\n"; each line after the first, and limits that do not fit
  // in 80 columns, go under the help's column.
  constexpr size_t width = 80;
  const std::string indent(21, ' ');
  const std::string_view help = r.help;
  const size_t first_end = std::min(help.find('\n'), help.size());
  const std::string first(help.substr(0, first_end));
  std::string text = help_line(OptionHelp{r.name, r.value, first.c_str()});
  // at stands on the line break before the next piece, hence the + 1 and - 1 that keep the break
  // itself out of it.
  for (size_t at = first_end; at < help.size();) {
    const size_t end = std::min(help.find('\n', at + 1), help.size());
    text += indent + std::string(help.substr(at + 1, end - at - 1)) + "\n";
    at = end;
  }
  const std::string limits = limits_text(r, v);
  if (limits.empty()) return text;
  // Length of the last line without its closing line break. With a single line rfind finds nothing
  // and returns npos, whose unsigned wraparound still gives the right length: "ab\n" gives 2.
  const size_t last_line = text.size() - 1 - text.rfind('\n', text.size() - 2) - 1;
  // The 3 counts the blank and the two brackets: after a line of 60, limits of 17 characters still
  // fit and 18 go below.
  if (last_line + limits.size() + 3 <= width) {
    text.insert(text.size() - 1, " [" + limits + "]");
  } else {
    text += indent + "[" + limits + "]\n";
  }
  return text;
}

// The match is exact, case included, and the pointer is into the caller's rows, so it lasts no
// longer than they do.
const OptionRow* find_row(std::span<const OptionRow> rows, std::string_view name) {
  for (const OptionRow& r : rows)
    if (name == r.name) return &r;
  return nullptr;
}

TakenValue take_value(const OptionRow& r, std::string_view value, const Variant& v) {
  TakenValue taken;
  switch (r.kind) {
    case ValueKind::none:
      break;
    case ValueKind::location:
    case ValueKind::name: {
      // Typed into a screen entry, the text would be code page 437.
      const std::optional<std::string> text = cp437_from_utf8(value);
      if (!text)
        taken.why = "not UTF-8 text, or a character the screen's code page 437 lacks";
      else
        taken.text = *text;
      break;
    }
    case ValueKind::size:
      return take_size(value, v);
    case ValueKind::number:
    case ValueKind::frequency: {
      // 900 is the longest listed frequency. The range only narrows the number; a frequency must
      // also be in the list, so 47 is refused though it lies within it.
      const int64_t most = r.kind == ValueKind::number ? most_of(r, v) : 900;
      const std::optional<int64_t> n = whole_number(value, r.least, most);
      const bool listed = n && (r.kind == ValueKind::number ||
                                std::any_of(frequencies.begin(), frequencies.end(),
                                            [&](const Frequency& f) { return f.seconds == *n; }));
      if (!listed)
        taken.why = r.kind == ValueKind::number
                        ? "from " + limits_text(r, v) + (*r.unit ? std::string(" ") + r.unit : "")
                        : "the seconds are " + limits_text(r, v);
      else
        taken.number = *n;
      break;
    }
    case ValueKind::rate:
    case ValueKind::block_size: {
      // The picker's own readings: a blank rate is no rate on a command line.
      const bool rate = r.kind == ValueKind::rate;
      const std::optional<int32_t> n = clip(left_justify(value)).empty()
                                           ? std::nullopt
                                           : (rate ? parse_rate(value) : parse_block_size(value));
      if (!n || *n < r.least || *n > r.most)
        taken.why = "from " + digits(r.least) + " to " + digits(r.most) + " " + r.unit +
                    (rate ? ", or with M (1,000) or G (1,000,000): 110M, 30G"
                          : ", or with K (1,024) or M (1,048,576): 64K, 1M");
      else
        taken.number = *n;
      break;
    }
    case ValueKind::time_of_day: {
      const std::string_view t = clip(left_justify(value));
      // Blank text is refused before parse_time sees it, and a result of 0 is refused like no
      // result at all.
      const std::optional<int32_t> c = t.empty() ? std::nullopt : parse_time(t);
      if (!c || *c == 0)
        taken.why = "a time of day is HH:MM, from 00:00 to 23:59";
      else
        taken.number = *c;
      break;
    }
    case ValueKind::duration: {
      const std::optional<int64_t> ms = parse_duration(value);
      if (!ms)
        taken.why = "a duration is a number with s, m or h (90s, 15m, 2h), up to 366 days";
      else
        taken.number = *ms;
      break;
    }
  }
  return taken;
}

std::optional<int64_t> parse_duration(std::string_view text) {
  std::string t = lower_ascii(clip(left_justify(text)));
  int64_t unit = 1000;
  // The unit letter is optional and is cut off before the digits are read: "2h" leaves 2 with
  // 3,600,000, giving 7,200,000, while a bare "90" gives 90,000.
  if (!t.empty() && (t.back() == 's' || t.back() == 'm' || t.back() == 'h')) {
    unit = t.back() == 's' ? 1000 : t.back() == 'm' ? 60'000 : 3'600'000;
    t.pop_back();
  }
  // Up to a year, which keeps the product far inside 64 bits.
  const std::optional<int64_t> n = whole_number(t, 1, int64_t{366} * 24 * 3600);
  // The bound above is a count of seconds, too wide for minutes and hours, so the product is
  // checked as well: 8784h is exactly 366 days and passes, 8785h doesn't.
  if (!n || *n * unit > int64_t{366} * 24 * 3'600'000) return std::nullopt;
  return *n * unit;
}

}  // namespace kr::app
