// The bytes of record files: field encodings, headers, key entries, companion names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/records/crc32.h"
#include "platform/records/le_codec.h"
#include "platform/records/record_file.h"
#include "platform/records/record_header.h"
#include "tests/support/record_test_dir.h"

namespace kr {
namespace {

using test::read_bytes;

// Takes ints so that byte values above 0x7F and characters such as 'N' can share one list without
// narrowing errors. The range constructor then cuts each int down to a byte.
std::vector<uint8_t> bytes_of(std::initializer_list<int> v) {
  return {v.begin(), v.end()};
}

// Goes through the signed reader and casts back, so a checksum with its top bit set compares equal
// to an unsigned value.
uint32_t u32_at(const std::vector<uint8_t>& b, size_t off) {
  return static_cast<uint32_t>(le::i32(b, off));
}

TEST(RecordCodec, FieldsAreLittleEndianAndTextIsBlankPadded) {
  // Filled with 0xAA so that a byte no call has written shows up: the fields end at offset 22, and
  // byte 23 must still be 0xAA.
  std::vector<uint8_t> b(24, 0xAA);
  le::put_i16(b, 0, -2);
  le::put_i32(b, 2, 0x12345678);
  le::put_u8(b, 6, 0xC8);
  le::put_f64(b, 7, 1.5);
  le::put_text(b, 15, 5, "NUL");
  // Five characters into a field of three: the text is cut to "LPT" and must not run on into byte
  // 23.
  le::put_text(b, 20, 3, "LPT1:");
  // 1.5 is 0x3FF8000000000000 as a double, hence six zero bytes and then F8 3F. The -2 in front
  // becomes FE FF.
  EXPECT_EQ(b, bytes_of({0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xC8, 0,   0,   0,   0,   0,
                         0,    0xF8, 0x3F, 'N',  'U',  'L',  ' ',  ' ', 'L', 'P', 'T', 0xAA}));
  EXPECT_EQ(le::i16(b, 0), -2);
  EXPECT_EQ(le::i32(b, 2), 0x12345678);
  EXPECT_EQ(le::u8(b, 6), 0xC8);
  EXPECT_EQ(le::f64(b, 7), 1.5);
  // Reading gives the full field width with its padding, so callers that compare text must allow
  // for the blanks.
  EXPECT_EQ(le::text(b, 15, 5), "NUL  ");
}

// A field read where it lies in a block of records gives what the buffer's reader gives.
TEST(RecordCodec, FieldsReadInPlaceAreTheBuffersFields) {
  // Exactly 2 + 4 + 8 bytes. The pointer readers are given no length, so the offsets used here
  // have to stay inside the buffer.
  std::vector<uint8_t> b(14, 0);
  le::put_i16(b, 0, -32768);
  le::put_i32(b, 2, -123456789);
  le::put_f64(b, 6, -0.1);
  EXPECT_EQ(le::i16(b.data()), -32768);
  EXPECT_EQ(le::i32(b.data() + 2), -123456789);
  EXPECT_EQ(le::f64(b.data() + 6), -0.1);
  EXPECT_EQ(le::i16(b.data() + 1), le::i16(b, 1));  // at any offset, unaligned included
  EXPECT_EQ(le::i32(b.data() + 3), le::i32(b, 3));
}

TEST(RecordCodec, FieldsOutsideTheBufferAreDroppedOrReadAsEmpty) {
  std::vector<uint8_t> b(4, 0);
  // Two of the four bytes fit, at offsets 2 and 3. The text written next at offset 3 replaces the
  // second with 'a', which leaves 0, 0, FF, 'a'.
  le::put_i32(b, 2, -1);
  le::put_text(b, 3, 4, "abcd");
  EXPECT_EQ(b, bytes_of({0, 0, 0xFF, 'a'}));
  // The low byte is 'a' (0x61) and the missing high byte counts as 0. In text, missing characters
  // read as blanks instead.
  EXPECT_EQ(le::i16(b, 3), 0x61);
  EXPECT_EQ(le::text(b, 3, 3), "a  ");
  EXPECT_EQ(le::f64(b, 100), 0.0);
  // SIZE_MAX - 1 plus 4 wraps round to 2, which a plain test of the end against the length would
  // let through.
  le::put_i32(b, SIZE_MAX - 1, -1);  // an offset whose end wraps around is outside too
  EXPECT_EQ(b, bytes_of({0, 0, 0xFF, 'a'}));
  EXPECT_EQ(le::i32(b, SIZE_MAX - 1), 0);
}

TEST(RecordCodec, ChecksumIsTheCommonCrc32) {
  const std::string s = "123456789";
  auto p = reinterpret_cast<const uint8_t*>(s.data());
  EXPECT_EQ(records::crc32(0, p, s.size()), 0xCBF43926u);
  // Passing the CRC so far as the first argument carries on from it, so 4 bytes and then 5 give
  // the value of all 9.
  EXPECT_EQ(records::crc32(records::crc32(0, p, 4), p + 4, 5), 0xCBF43926u);
  // Eight bytes at a time or one: the same CRC however the bytes are split.
  const std::string long_text(1000, 'x');
  auto q = reinterpret_cast<const uint8_t*>(long_text.data());
  uint32_t bytewise = 0;
  for (size_t i = 0; i < long_text.size(); ++i) bytewise = records::crc32(bytewise, q + i, 1);
  EXPECT_EQ(records::crc32(0, q, long_text.size()), bytewise);
  // The first piece is 13 bytes, not a multiple of eight, so both pieces leave a remainder for the
  // bytewise path.
  EXPECT_EQ(records::crc32(records::crc32(0, q, 13), q + 13, 987), bytewise);
  EXPECT_EQ(
      records::crc32(
          0, reinterpret_cast<const uint8_t*>("The quick brown fox jumps over the lazy dog"), 43),
      0x414FA339u);
}

TEST(RecordCodec, CompanionNamesReplaceTheExtension) {
  struct Case {
    const char* data;
    const char* ext;
    const char* want;
  };
  // Just the last dot of the last path component starts an extension: "two.dots.hdr" keeps its
  // first dot, and the dot in the directory "a.b" leaves "RUN2" without one, so the new extension
  // is appended.
  for (const Case& c :
       {Case{"korvalen.dat", "k01", "korvalen.k01"}, Case{"krconfig.dat", "mem", "krconfig.mem"},
        Case{"/mnt/n/RUN1.KRD", "k01", "/mnt/n/RUN1.k01"}, Case{"a.b/RUN2", "k01", "a.b/RUN2.k01"},
        Case{"two.dots.hdr", "mem", "two.dots.mem"}})
    EXPECT_EQ(records::companion_path(c.data, c.ext), c.want) << c.data;
  RecordFile f("krconfig.dat", test::config_format());
  EXPECT_EQ(f.memo_path(), "krconfig.mem");
  EXPECT_EQ(f.key_path(), "krconfig.k01");
}

TEST(RecordCodec, DataAndKeyFilesStartWithTheirHeaderAndHoldKeysInOrder) {
  test::TempDir dir;
  RecordFile f(dir.file("korvalen.dat"), test::results_format());
  ASSERT_TRUE(f.create());
  // A negative key shows that keys sort as signed numbers, and the repeated 2 shows that equal
  // keys stay in record order.
  for (int16_t k : {2, -1, 2}) ASSERT_TRUE(test::add_sample(f, k));
  f.close();

  std::vector<uint8_t> d = read_bytes(dir.file("korvalen.dat"));
  ASSERT_EQ(d.size(), 48u + 3 * 122);
  EXPECT_EQ(le::text(d, 0, 4), "KRVD");
  EXPECT_EQ(le::i16(d, 4), 1);   // format version
  EXPECT_EQ(le::i16(d, 6), 48);  // header length
  EXPECT_EQ(le::text(d, 8, 8), "SNO     ");
  EXPECT_EQ(u32_at(d, 16), 122u);
  EXPECT_EQ(u32_at(d, 20), 0u);   // memo length
  EXPECT_EQ(u32_at(d, 24), 48u);  // key offset
  EXPECT_EQ(le::i16(d, 28), 2);   // key width
  // The header's last four bytes hold the CRC of the 44 before them, so changing any earlier
  // header field means computing it again.
  EXPECT_EQ(u32_at(d, 44), records::crc32(0, d.data(), 44));
  // Record 2 begins at 48 + 122 = 170 and its key lies 48 bytes into the record, at 218.
  EXPECT_EQ(le::i16(d, 48 + 122 + 48), -1);  // record 2's key, in place

  std::vector<uint8_t> k = read_bytes(dir.file("korvalen.k01"));
  ASSERT_EQ(k.size(), 48u + 3 * 8);
  EXPECT_EQ(le::text(k, 0, 4), "KRVK");
  EXPECT_EQ(u32_at(k, 32), 3u);  // entries
  EXPECT_EQ(u32_at(k, 36), records::crc32(0, k.data() + 48, 24));
  EXPECT_EQ(u32_at(k, 44), records::crc32(0, k.data(), 44));
  std::vector<uint8_t> entries(k.begin() + 48, k.end());
  // An entry is eight bytes: the key widened to four with its sign, then the record number counted
  // from 1.
  EXPECT_EQ(entries, bytes_of({0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0,     // key -1: record 2
                               2,    0,    0,    0,    1, 0, 0, 0,     // key 2: record 1
                               2,    0,    0,    0,    3, 0, 0, 0}));  // key 2: record 3
}

TEST(RecordCodec, MemoFileHoldsOneSlotPerRecordAfterItsHeader) {
  test::TempDir dir;
  RecordFile f(dir.file("krconfig.dat"), test::config_format());
  ASSERT_TRUE(f.create());
  f.clear_buffer();
  f.memo = "note";
  ASSERT_TRUE(f.add());
  f.close();
  std::vector<uint8_t> m = read_bytes(dir.file("krconfig.mem"));
  ASSERT_EQ(m.size(), 48u + 200);
  EXPECT_EQ(le::text(m, 0, 4), "KRVM");
  EXPECT_EQ(le::text(m, 8, 8), "SNC     ");
  EXPECT_EQ(u32_at(m, 16), 186u);
  EXPECT_EQ(u32_at(m, 20), 200u);
  // The slot is blank-padded to the full 200 bytes, so a record's memo can be found by
  // multiplication alone.
  EXPECT_EQ(le::text(m, 48, 200), "note" + std::string(196, ' '));
  EXPECT_EQ(read_bytes(dir.file("krconfig.dat")).size(), 48u + 186);
  // This format has no key, so no key file may appear beside the data.
  EXPECT_FALSE(test::exists(dir.file("krconfig.k01")));
}

}  // namespace
}  // namespace kr
