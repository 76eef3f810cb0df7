// The settings that outgrew the record's fields: a threshold rate past a SHORT, and the
// timed copy's block size. Both live in the reserved BIT_BUCKET as zero-padded decimal
// digits, so a file that never held them (32 "0" characters) reads as it always did, and
// a program that knows only LOWKBS finds there the nearest rate that fits.
//
//   BIT_BUCKET 0-7   the threshold rate in Kbytes a second, when LOWKBS cannot hold it
//              8-15  the block size in bytes, when it is not the default
//              16-31 "0", unused
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/config_record.h"

namespace kr::app {

// Threshold rates are Kbytes of 1,000 bytes a second, up to 30 GB/s.
inline constexpr int32_t max_low_kbs = 30'000'000;
// The largest rate LOWKBS holds; past it, LOWKBS holds this and the bucket the rate.
inline constexpr int32_t short_low_kbs = 32'767;

// Copies read and write in blocks of this many bytes unless the setup says otherwise; it
// is the figure old results mean.
inline constexpr int32_t default_block_size = 30'000;
inline constexpr int32_t min_block_size = 512;
inline constexpr int32_t max_block_size = 16 * 1024 * 1024;

// The threshold rate the record holds. The bucket's rate counts only beside the LOWKBS it
// was stored with: a program that set LOWKBS alone has set the rate.
int32_t stored_low_kbs(const SncRecord& r);
void store_low_kbs(SncRecord& r, int32_t kbs);

// The block size the record holds (the default when the bucket holds none, or one out of
// range).
int32_t stored_block_size(const SncRecord& r);
void store_block_size(SncRecord& r, int32_t bytes);

// Whether a configuration file of record_length bytes keeps the bucket.
bool keeps_bucket(uint32_t record_length);

// A rate as the threshold picker and --below take it: whole Kbytes a second, or with M
// (1,000) or G (1,000,000) after it, a decimal point allowed before them ("110M", "1.5G").
// Blank is 0. Nothing outside 0 to max_low_kbs.
std::optional<int32_t> parse_rate(std::string_view text);

// A block size as the Setup item and --block take it: bytes, or with K/KiB (1,024) or
// M/MiB (1,048,576) after the number; a B after the number is allowed. Only
// min_block_size to max_block_size.
std::optional<int32_t> parse_block_size(std::string_view text);
// A block size in few characters: "1MiB", "64KiB", or its bytes with a B.
std::string block_size_text(int32_t bytes);

}  // namespace kr::app
