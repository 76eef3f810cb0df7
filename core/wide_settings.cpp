/*
 * Packs two numbers into fixed eight-character slots of the record's BIT_BUCKET and reads them
 * back, and turns typed rates and sizes into whole numbers. Each store function first asks its
 * stored counterpart what the record already means and writes only on a difference. A slot that
 * reads as 0 holds nothing, so the reader falls back to LOWKBS or to the default block size. The
 * parsers answer nullopt for text they refuse.
 */
#include "core/wide_settings.h"

#include <algorithm>
#include <cctype>

#include "platform/text/number_format.h"

namespace kr::app {

namespace {

constexpr size_t rate_at = 0, block_at = 8, number_width = 8;

// The bucket's number at `at`; 0 unless all its characters are digits.
int64_t bucket_number(const SncRecord& r, size_t at) {
  const std::string_view b = r.BIT_BUCKET.view();
  if (b.size() < at + number_width) return 0;
  const std::string_view d = b.substr(at, number_width);
  if (!std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  return text_to_int(d);
}

// Writes n there, unless the bucket already says so.
void set_bucket_number(SncRecord& r, size_t at, int64_t n) {
  if (bucket_number(r, at) == n) return;
  std::string b(r.BIT_BUCKET.view());
  // A short bucket grows with spaces, not digits, so a slot nobody has written still reads as 0.
  b.resize(std::max(b.size(), at + number_width), ' ');
  const std::string d = digits(n);
  // The padding count is unsigned, so n may have eight digits at most; the largest rate, 30000000,
  // just fits.
  b.replace(at, number_width, std::string(number_width - d.size(), '0') + d);
  r.BIT_BUCKET = b;
}

std::string lower_trimmed(std::string_view text) {
  std::string s;
  // Drops spaces inside the text as well as around it: "64 KiB" becomes "64kib".
  for (char c : text)
    if (c != ' ') s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The digits at the front of s, moved past.
std::string take_digits(std::string_view& s) {
  size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  std::string d(s.substr(0, n));
  s.remove_prefix(n);
  return d;
}

}  // namespace

int32_t stored_low_kbs(const SncRecord& r) {
  const int64_t wide = bucket_number(r, rate_at);
  // LOWKBS 32,767 beside a bucket of 00110000 gives 110,000; LOWKBS 500 beside the same bucket
  // gives 500.
  if (r.LOWKBS == short_low_kbs && wide > short_low_kbs && wide <= max_low_kbs)
    return static_cast<int32_t>(wide);
  return r.LOWKBS;
}

void store_low_kbs(SncRecord& r, int32_t kbs) {
  // A rate below 0 (which nothing offers, but an old file may hold) is kept as it was.
  const int32_t k = std::clamp(kbs, int32_t{-32'768}, max_low_kbs);
  // A record that holds the rate already keeps its bytes, a stale bucket beside it too.
  if (stored_low_kbs(r) == k) return;
  r.LOWKBS = static_cast<int16_t>(std::min(k, short_low_kbs));
  // A rate that fits LOWKBS zeroes the slot; otherwise storing exactly 32,767 would bring an older
  // wide rate back.
  set_bucket_number(r, rate_at, k > short_low_kbs ? k : 0);
}

int32_t stored_block_size(const SncRecord& r) {
  const int64_t b = bucket_number(r, block_at);
  if (b < min_block_size || b > max_block_size) return default_block_size;
  return static_cast<int32_t>(b);
}

void store_block_size(SncRecord& r, int32_t bytes) {
  if (stored_block_size(r) == bytes) return;
  const bool usable = bytes >= min_block_size && bytes <= max_block_size;
  // The default and any size out of range go in as 0, which stored_block_size() reads back as the
  // default.
  set_bucket_number(r, block_at, usable && bytes != default_block_size ? bytes : 0);
}

bool keeps_bucket(uint32_t record_length) {
  return record_length >= snc_layout[16].end();
}

std::optional<int32_t> parse_rate(std::string_view text) {
  const std::string s = lower_trimmed(text);
  if (s.empty()) return 0;
  std::string_view rest = s;
  const std::string whole = take_digits(rest);
  std::string fraction;
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    fraction = take_digits(rest);
  }
  int64_t unit = 1;
  if (rest == "m")
    unit = 1'000;
  else if (rest == "g")
    unit = 1'000'000;
  else if (!rest.empty())
    return std::nullopt;
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // These digit limits keep the products below far inside 64 bits, so the range check at the end
  // sees the true number.
  if (whole.size() > 9 || fraction.size() > 6) return std::nullopt;
  // Whole Kbytes only: the fraction must come out even in the unit.
  int64_t scale = 1;
  for (size_t i = 0; i < fraction.size(); ++i) scale *= 10;
  const int64_t f = fraction.empty() ? 0 : text_to_int(fraction);
  // "1.5G" has f 5 and scale 10: 5,000,000 divides evenly and adds 500,000 to 1,000,000. A plain
  // "1.5" leaves a remainder and is refused, while "1.0" passes.
  if ((f * unit) % scale != 0) return std::nullopt;
  const int64_t n = text_to_int(whole.empty() ? "0" : whole) * unit + f * unit / scale;
  if (n > max_low_kbs) return std::nullopt;
  return static_cast<int32_t>(n);
}

std::optional<int32_t> parse_block_size(std::string_view text) {
  const std::string s = lower_trimmed(text);
  std::string_view rest = s;
  const std::string number = take_digits(rest);
  if (number.empty() || number.size() > 9) return std::nullopt;
  int64_t unit = 1;
  if (rest.empty() || rest == "b")
    unit = 1;
  else if (rest == "k" || rest == "kib" || rest == "kb")
    unit = 1'024;
  else if (rest == "m" || rest == "mib" || rest == "mb")
    unit = 1'048'576;
  else
    return std::nullopt;
  const int64_t n = text_to_int(number) * unit;
  if (n < min_block_size || n > max_block_size) return std::nullopt;
  return static_cast<int32_t>(n);
}

std::string block_size_text(int32_t bytes) {
  // The largest unit that divides evenly wins, so nothing is rounded: 65,536 gives "64KiB", 30,000
  // gives "30000B".
  if (bytes % 1'048'576 == 0) return digits(bytes / 1'048'576) + "MiB";
  if (bytes % 1'024 == 0) return digits(bytes / 1'024) + "KiB";
  return digits(bytes) + "B";
}

}  // namespace kr::app
