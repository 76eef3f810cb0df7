// The command line's options as rows: each row holds an option's name, what its value is
// called, its help and its rule (the kind of value, the range of a number, the choice it
// belongs to). --help, the refusals and the lists a completion offers all come from the rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/variant.h"

namespace kr::app {

enum class ValueKind : uint8_t {
  none,         // a flag
  location,     // a drive and directory (or NUL), in UTF-8
  size,         // a listed size in Kb, or bytes (1500B)
  number,       // a whole number from least to most
  frequency,    // one of the Frequency list's seconds
  time_of_day,  // HH:MM
  duration,     // a number with s, m or h
  name,         // free text in UTF-8 (a file name)
  rate,         // Kbytes a second from least to most, whole or with M or G (110M, 1.5G)
  block_size,   // bytes from least to most, whole or with K or M (64K, 1M)
};

// most of a number that is the program's largest number of samples.
inline constexpr int64_t program_samples = -1;

struct OptionRow {
  const char* name;
  const char* value;  // what --help calls the value; nullptr for a flag
  const char* help;
  ValueKind kind = ValueKind::none;
  int64_t least = 0, most = 0;  // a number's range
  const char* unit = "";        // what a number counts, as its refusal names it
  // Options that set one choice (--vary and --steady): one of them, once.
  const char* choice = nullptr;
};

// A value as its row takes it: the number, the size, or the text in code page 437.
struct TakenValue {
  std::string why;  // empty when taken
  int64_t number = 0;
  bool bytes = false;  // a size given in bytes
  std::string text;
};
TakenValue take_value(const OptionRow& r, std::string_view value, const Variant& v);

// The largest number the row takes in a program.
int64_t most_of(const OptionRow& r, const Variant& v);
// What the row takes, for --help: "1 to 32767", "one of 0 5 10 ..."; empty for text.
std::string limits_text(const OptionRow& r, const Variant& v);
// The values a completion offers: the listed sizes or seconds; empty where any will do.
std::vector<std::string> allowed_values(const OptionRow& r, const Variant& v);
// The row's line in --help, its limits after its help.
std::string help_line(const OptionRow& r, const Variant& v);

// The row of that name, or nullptr.
const OptionRow* find_row(std::span<const OptionRow> rows, std::string_view name);

// A duration as --for takes it: a number with s, m or h (seconds when bare); milliseconds.
std::optional<int64_t> parse_duration(std::string_view text);

}  // namespace kr::app
