// Little-endian field access for record encoders. Offsets outside the buffer are
// tolerated: writes there are dropped and reads give 0 or blanks, so a short buffer never
// crashes an encoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kr::le {

void put_i16(std::vector<uint8_t>& b, size_t off, int16_t v);
void put_i32(std::vector<uint8_t>& b, size_t off, int32_t v);
void put_u8(std::vector<uint8_t>& b, size_t off, uint8_t v);
void put_f64(std::vector<uint8_t>& b, size_t off, double v);
void put_text(std::vector<uint8_t>& b, size_t off, size_t width, std::string_view s);
// Fields at p, which holds the whole field (a record inside a block of records_from()).
int16_t i16(const uint8_t* p);
int32_t i32(const uint8_t* p);
double f64(const uint8_t* p);
int16_t i16(const std::vector<uint8_t>& b, size_t off);
int32_t i32(const std::vector<uint8_t>& b, size_t off);
uint8_t u8(const std::vector<uint8_t>& b, size_t off);
double f64(const std::vector<uint8_t>& b, size_t off);
std::string text(const std::vector<uint8_t>& b, size_t off, size_t width);
}  // namespace kr::le
