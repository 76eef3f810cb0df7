// CRC-32 as zlib and most tools compute it (reflected, polynomial 0xEDB88320), so users can
// check the record files' headers with what they have at hand.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kr::records {

// Continues a CRC over more bytes; start with 0. crc32(crc32(0, a), b) == crc32(0, a + b).
uint32_t crc32(uint32_t crc, const uint8_t* p, size_t n);

}  // namespace kr::records
