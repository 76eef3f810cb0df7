// Record files that are not what they should be: foreign, damaged, cut off, with stale or
// broken key and memo files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "platform/records/crc32.h"
#include "platform/records/le_codec.h"
#include "platform/records/record_file.h"
#include "tests/support/record_test_dir.h"

namespace kr {
namespace {

using test::add_sample;
using test::read_bytes;
using test::sample_of;
using test::write_bytes;

// Length in bytes of the header at the front of data, key and memo files alike; record, entry and
// slot offsets count from its end.
constexpr size_t header = 48;

// Gives each test a results file path and its key file path in a temporary directory. The members
// are public because the damage functions in the parameter lists work on the fixture from outside.
// dir has to stay declared first, since path and keys are initialised from it.
class RecordDamageTest : public ::testing::Test {
 public:
  test::TempDir dir;
  std::string path = dir.file("korvalen.dat");
  std::string keys = dir.file("korvalen.k01");

  // The file is closed when f goes out of scope, so callers find finished files on disk. A failed
  // ASSERT leaves just this function; the calling test goes on.
  void make_results(std::initializer_list<int16_t> samples, const std::string& at) {
    RecordFile f(at, test::results_format());
    ASSERT_TRUE(f.create());
    for (int16_t n : samples) ASSERT_TRUE(add_sample(f, n));
  }

  // Returns record numbers, not key values: samples 3, 1, 2 give 2, 3, 1, because the smallest key
  // is in record 2. Setting the order first starts the walk anew, whatever was read before.
  static std::vector<int64_t> key_order(RecordFile& f) {
    std::vector<int64_t> out;
    f.set(Order::key);
    while (f.next()) out.push_back(f.position());
    return out;
  }
};

// One way to spoil a key file. The name becomes the end of the test's name, so it must be unique
// and made of letters, digits and underscores.
struct KeyDamage {
  const char* name;
  std::function<void(RecordDamageTest&)> damage;
};

class RecordKeyDamageTest : public RecordDamageTest,
                            public ::testing::WithParamInterface<KeyDamage> {};

// For a bad key file, a false open() is a request, not a refusal: the data is open and readable,
// and key order is still right because it does not rest on the damaged file. Until rebuild_keys()
// is called, that file must stay byte for byte as it was.
TEST_P(RecordKeyDamageTest, OpenAsksForARebuildAndTheFileStaysUsable) {
  make_results({3, 1, 2}, path);
  GetParam().damage(*this);
  // Taken before any open, so that the comparison after close() would catch a silent repair.
  const std::vector<uint8_t> damaged = read_bytes(keys);

  RecordFile f(path, test::results_format());
  EXPECT_FALSE(f.open());
  f.close();  // nothing changed, so nothing is written: the key file waits for the rebuild
  // close() clears the error, so the open() that follows has to find the damage by itself again.
  EXPECT_EQ(f.error(), 0);
  EXPECT_EQ(read_bytes(keys), damaged);
  EXPECT_FALSE(f.open());
  EXPECT_EQ(f.error(), err::rebuild_keys);
  EXPECT_EQ(f.error_text(), "Invalid Key File");
  EXPECT_TRUE(f.is_open());
  f.set(Order::physical);
  ASSERT_TRUE(f.next());
  EXPECT_EQ(sample_of(f), 3);
  // Three records come back in order even where the key file is missing or lists two, so the order
  // must come from the records.
  EXPECT_EQ(key_order(f), (std::vector<int64_t>{2, 3, 1}));

  ASSERT_TRUE(f.rebuild_keys()) << f.error_text();
  EXPECT_EQ(f.error_text(), "");
  // Opening again checks the rebuilt file as read from disk.
  ASSERT_TRUE(f.open()) << f.error_text();
  EXPECT_EQ(key_order(f), (std::vector<int64_t>{2, 3, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    RecordKeys, RecordKeyDamageTest,
    ::testing::Values(
        KeyDamage{"missing", [](RecordDamageTest& fx) { std::filesystem::remove(fx.keys); }},
        KeyDamage{"stale",
                  [](RecordDamageTest& fx) {
                    // The key file of these records before the last one was added.
                    fx.make_results({3, 1}, fx.dir.file("before.dat"));
                    // This key file is sound in itself but has two entries, while the data has
                    // three records.
                    std::filesystem::copy_file(fx.dir.file("before.k01"), fx.keys,
                                               std::filesystem::copy_options::overwrite_existing);
                  }},
        KeyDamage{"of_other_data_with_as_many_records",
                  [](RecordDamageTest& fx) {
                    std::string other = fx.dir.file("other.dat");
                    fx.make_results({1, 2, 3}, other);
                    // The count matches and the checksums are right, so nothing but comparing
                    // entries with records tells them apart: here key 1 points at record 1, while
                    // in the data it is in record 2.
                    std::filesystem::copy_file(fx.dir.file("other.k01"), fx.keys,
                                               std::filesystem::copy_options::overwrite_existing);
                  }},
        KeyDamage{"entry_changed",
                  [](RecordDamageTest& fx) {
                    std::vector<uint8_t> b = read_bytes(fx.keys);
                    // The first byte of the first entry's record number. Key 1 pointed at record 2
                    // and now points at 3, which the entry for key 2 names as well.
                    b[header + 4] ^= 0x01;
                    write_bytes(fx.keys, b);
                  }},
        KeyDamage{"cut_short",
                  [](RecordDamageTest& fx) {
                    std::vector<uint8_t> b = read_bytes(fx.keys);
                    // Leaves the last entry with five of its eight bytes, so the file length no
                    // longer fits the entry count in the header.
                    b.erase(b.end() - 3, b.end());
                    write_bytes(fx.keys, b);
                  }},
        KeyDamage{"foreign",
                  [](RecordDamageTest& fx) {
                    write_bytes(fx.keys, {'h', 'i', '\n'});
                  }}),
    [](const auto& c) { return std::string(c.param.name); });

// The header bytes a results file starts with, with a field changed and, unless it is the
// checksum being spoiled, the checksum made right again.
std::vector<uint8_t> results_header_with(size_t off, uint8_t value, bool fix_crc) {
  // Has a directory of its own because it runs while the parameter list is built, outside any
  // fixture.
  test::TempDir d;
  RecordFile f(d.file("x.dat"), test::results_format());
  f.create();
  f.close();
  std::vector<uint8_t> b = read_bytes(d.file("x.dat"));
  b[off] = value;
  if (fix_crc) {
    uint32_t crc = records::crc32(0, b.data(), 44);
    // Stored lowest byte first, as the header's other numbers are. With the checksum right, open()
    // gets as far as the changed field and reports that instead of a damaged header.
    for (int i = 0; i < 4; ++i) b[44 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  return b;
}

// The complete contents of a data file that open() must refuse, with the error text that tells
// which check refused it.
struct DataCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* text;
};

class RecordForeignDataTest : public RecordDamageTest,
                              public ::testing::WithParamInterface<DataCase> {};

// Unlike a bad key file, a data file that is not ours does not stay open. Neither adding,
// rebuilding nor closing may change a byte of it, since it may be somebody's other document.
TEST_P(RecordForeignDataTest, Gives36AndIsNeverWritten) {
  write_bytes(path, GetParam().bytes);
  RecordFile f(path, test::results_format());
  EXPECT_FALSE(f.open());
  EXPECT_EQ(f.error(), err::bad_record_file);
  EXPECT_EQ(f.error_text(), GetParam().text);
  EXPECT_FALSE(f.is_open());
  EXPECT_FALSE(add_sample(f, 1));  // every use tries to open, and fails the same way
  EXPECT_EQ(f.error(), err::bad_record_file);
  // A rebuild must refuse too: taking foreign bytes for records would produce a key file for them.
  EXPECT_FALSE(f.rebuild_keys());
  f.close();
  EXPECT_EQ(read_bytes(path), GetParam().bytes);
  EXPECT_FALSE(test::exists(keys));
}

std::vector<uint8_t> text_file() {
  std::string s = "Sample,Start,Finish\r\n1,\"10:00:00\",\"10:00:01\"\r\n";
  return {s.begin(), s.end()};
}

// With no records added, the data file is its 48-byte header alone, which serves as a valid start
// for the foreign and random cases.
std::vector<uint8_t> header_of(RecordFormat fmt) {
  test::TempDir d;
  RecordFile f(d.file("x.dat"), fmt);
  f.create();
  f.close();
  return read_bytes(d.file("x.dat"));
}

// The texts show the order of the checks. Without the magic it is not a data file; with the magic
// but a short header or a wrong checksum, the header is damaged. Byte 17 belongs to the record
// length, yet the stale checksum is reported first. The version case has its checksum made right,
// so the version itself is what gets refused. The remaining cases are sound headers of other
// formats: 120 bytes instead of 122, or a key at 0 of width 4 instead of at 48 of width 2.
INSTANTIATE_TEST_SUITE_P(
    RecordData, RecordForeignDataTest,
    ::testing::Values(
        DataCase{"text", text_file(), "Not A Data File"}, DataCase{"empty", {}, "Not A Data File"},
        DataCase{"magic_only", {'K', 'R', 'V', 'D'}, "Damaged Header"},
        DataCase{"other_record_type", header_of(test::settings_format()), "Bad Record Type"},
        DataCase{"other_record_length", header_of(RecordFormat{"SNO", 120, KeyDef{48, 2}, 0}),
                 "Bad Record Size"},
        DataCase{"other_key", header_of(RecordFormat{"SNO", 122, KeyDef{0, 4}, 0}),
                 "Bad File Layout"},
        DataCase{"header_byte_flipped", results_header_with(17, 0x7F, false), "Damaged Header"},
        DataCase{"newer_version", results_header_with(4, 2, true), "Newer Format"}),
    [](const auto& c) { return std::string(c.param.name); });

// A key file whose entries are exactly the data's but whose header carries another
// checksum of them (its own checksum right): the entries are what open() trusts, so the file
// opens as it is, and the next record added puts the checksum of all the entries there.
TEST_F(RecordDamageTest, AKeyChecksumThatIsWrongIsPutRightByTheNextAdd) {
  make_results({3, 1, 2}, path);
  std::vector<uint8_t> b = read_bytes(keys);
  b[36] ^= 0x5A;  // the entries' checksum
  // Done after the change above, so that the header is consistent and the entries' checksum is the
  // single thing wrong.
  const uint32_t header_crc = records::crc32(0, b.data(), 44);
  for (int i = 0; i < 4; ++i) b[44 + i] = static_cast<uint8_t>(header_crc >> (8 * i));
  write_bytes(keys, b);

  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.open()) << f.error_text();
  EXPECT_EQ(key_order(f), (std::vector<int64_t>{2, 3, 1}));
  // Extending the stored checksum by the new entry would carry the error along; the loop below
  // compares with one taken over all 32 bytes of entries.
  ASSERT_TRUE(add_sample(f, 4));
  f.close();
  const std::vector<uint8_t> after = read_bytes(keys);
  ASSERT_EQ(after.size(), header + 4 * 8);
  const uint32_t entries_crc = records::crc32(0, after.data() + header, 4 * 8);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(after[36 + size_t(i)], static_cast<uint8_t>(entries_crc >> (8 * i))) << i;
  ASSERT_TRUE(f.open()) << f.error_text();
  EXPECT_EQ(key_order(f), (std::vector<int64_t>{2, 3, 1, 4}));
}

TEST_F(RecordDamageTest, RecordCutOffAtTheEndIsDroppedAndTheRestKept) {
  make_results({1, 2, 3}, path);
  std::vector<uint8_t> b = read_bytes(path);
  b.resize(b.size() + 50, 0xEE);  // the start of a fourth record that never finished
  write_bytes(path, b);

  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.open()) << f.error_text();
  // 416 bytes follow the header, and 416 / 122 is 3 with 50 left over. The key file still matches
  // these three records, so no rebuild is asked for.
  EXPECT_EQ(f.records(), 3);
  ASSERT_TRUE(f.get(3));
  EXPECT_EQ(sample_of(f), 3);
  EXPECT_EQ(read_bytes(path).size(), header + 3 * 122 + 50);  // opening writes nothing
  ASSERT_TRUE(add_sample(f, 4));
  std::vector<uint8_t> after = read_bytes(path);
  // The new record lies over the leftover instead of behind it; otherwise it would be out of step
  // with the record length and unreadable.
  ASSERT_EQ(after.size(), header + 4 * 122);
  EXPECT_EQ(le::i16(std::vector<uint8_t>(after.begin() + header + 3 * 122, after.end()), 48), 4);
}

TEST_F(RecordDamageTest, FileLongerThanAnyRecordNumberIsRefusedWithoutReadingIt) {
  make_results({1}, path);
  // Sparse: more records than 32-bit record numbers can count, taking no disk space.
  const uint64_t too_many = uint64_t{1} << 31;
  std::error_code ec;
  // 2^31 records is one more than the largest signed 32-bit number. At 122 bytes each that is
  // about 262 GB, which is why the file is sparse and why the test is skipped where it cannot be
  // made.
  std::filesystem::resize_file(path, header + too_many * 122, ec);
  if (ec) GTEST_SKIP() << "no sparse file of that length here: " << ec.message();
  RecordFile f(path, test::results_format());
  EXPECT_FALSE(f.open());
  EXPECT_EQ(f.error(), err::bad_record_file);
  EXPECT_EQ(f.error_text(), "File Too Long");
  EXPECT_FALSE(f.is_open());
  f.close();
  EXPECT_EQ(std::filesystem::file_size(path), header + too_many * 122);  // never written
}

TEST_F(RecordDamageTest, RecordCutInTheMiddleLeavesTheWholeOnesAndAStaleKeyFile) {
  make_results({1, 2, 3}, path);
  // Record 3 keeps 60 of its 122 bytes and no longer counts. The key file still lists three
  // entries, so this time the cut does call for a rebuild.
  std::filesystem::resize_file(path, header + 2 * 122 + 60);
  RecordFile f(path, test::results_format());
  EXPECT_FALSE(f.open());
  EXPECT_EQ(f.error(), err::rebuild_keys);
  EXPECT_EQ(f.records(), 2);
  EXPECT_EQ(key_order(f), (std::vector<int64_t>{1, 2}));
  ASSERT_TRUE(f.rebuild_keys());
  ASSERT_TRUE(f.open());
}

TEST_F(RecordDamageTest, MissingMemoFileReadsBlankAndIsWrittenByTheNextRewrite) {
  std::string cfg = dir.file("krconfig.dat");
  {
    // The block ends this file's life before the memo file is removed, so nothing is written back
    // afterwards.
    RecordFile f(cfg, test::config_format());
    ASSERT_TRUE(f.create());
    f.clear_buffer();
    f.memo = "lost";
    ASSERT_TRUE(f.add());
  }
  std::filesystem::remove(dir.file("krconfig.mem"));
  RecordFile f(cfg, test::config_format());
  // A missing memo file is no reason for a rebuild, whereas a damaged one is: compare the next
  // test.
  ASSERT_TRUE(f.open()) << f.error_text();
  ASSERT_TRUE(f.get(1));
  EXPECT_EQ(f.memo, std::string(200, ' '));
  f.memo = "found";
  ASSERT_TRUE(f.put());
  // Checked before close(), so it is put() itself that has written the header and the slot.
  EXPECT_EQ(read_bytes(dir.file("krconfig.mem")).size(), header + 200);
  f.close();
  // Using the closed file opens it again, so this memo comes from disk and not from the buffer.
  ASSERT_TRUE(f.get(1));
  EXPECT_EQ(f.memo.substr(0, 6), "found ");
}

TEST_F(RecordDamageTest, DamagedMemoFileAsksForARebuildThatBlanksTheMemos) {
  std::string cfg = dir.file("krconfig.dat"), mem = dir.file("krconfig.mem");
  {
    RecordFile f(cfg, test::config_format());
    ASSERT_TRUE(f.create());
    f.clear_buffer();
    f.memo = "kept?";
    ASSERT_TRUE(f.add());
  }
  std::vector<uint8_t> b = read_bytes(mem);
  // Inside the type name at offset 8, on its third letter; the header checksum no longer fits
  // either.
  b[10] ^= 0xFF;
  write_bytes(mem, b);
  RecordFile f(cfg, test::config_format());
  EXPECT_FALSE(f.open());
  EXPECT_EQ(f.error(), err::rebuild_keys);
  EXPECT_EQ(f.error_text(), "Invalid Memo File");
  ASSERT_TRUE(f.get(1));
  // The record can be read while the rebuild is pending, but nothing from the doubtful memo file
  // is passed on.
  EXPECT_EQ(f.memo, std::string(200, ' '));
  ASSERT_TRUE(f.rebuild_keys()) << f.error_text();
  ASSERT_TRUE(f.open()) << f.error_text();
  EXPECT_EQ(read_bytes(mem).size(), header + 200);
}

TEST_F(RecordDamageTest, RandomGarbageNeverCrashesOpenNorGetsWritten) {
  // A fixed seed makes each run go through the same files, so the round number in a failure
  // message is enough to repeat it.
  std::mt19937 rng(20240601);
  std::vector<uint8_t> good = header_of(test::results_format());
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> b(rng() % 600);
    for (uint8_t& c : b) c = static_cast<uint8_t>(rng());
    // Some rounds start like a record file, so the later checks get their turn too.
    if (round % 3 == 1) std::copy_n(good.begin(), std::min(b.size(), size_t{4}), b.begin());
    // A whole valid header in front of noise: the file opens and the noise counts as records,
    // which tests the key handling with arbitrary keys.
    if (round % 3 == 2 && b.size() >= header) std::copy_n(good.begin(), header, b.begin());
    write_bytes(path, b);
    // Even rounds write no key file and so meet the one left from an earlier round, if there is
    // one.
    if (round % 2) write_bytes(keys, std::vector<uint8_t>(b.rbegin(), b.rend()));
    RecordFile f(path, test::results_format());
    bool opened = f.open();
    ASSERT_TRUE(opened || f.error() == err::bad_record_file || f.error() == err::rebuild_keys)
        << "round " << round << ": " << f.error();
    ASSERT_FALSE(f.error_text().empty() && !opened);
    if (f.is_open()) {
      int64_t n = f.records();
      // Whole records count and a remainder is dropped: 415 bytes make (415 - 48) / 122 = 3.
      EXPECT_EQ(n, (static_cast<int64_t>(b.size()) - 48) / 122);
      int64_t seen = 0;
      f.set(Order::key);
      while (f.next()) ++seen;
      // Whatever the key file holds, the walk in key order must end, with as many steps as there
      // are records.
      EXPECT_EQ(seen, n);
    } else {
      f.close();
      // Compared just for files that were refused; those must come through open() and close()
      // unchanged.
      ASSERT_EQ(read_bytes(path), b) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace kr
