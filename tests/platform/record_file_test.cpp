#include "platform/records/record_file.h"
#include "platform/records/le_codec.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <span>
#include <vector>

#include "tests/support/record_test_dir.h"

namespace kr {
namespace {

using test::add_sample;
using test::read_bytes;
using test::sample_of;

constexpr size_t header = 48;

class RecordFileTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string path = dir.file("korvalen.dat");
};

TEST_F(RecordFileTest, AddedAndRewrittenRecordsSurviveReopenByteForByte) {
  {
    RecordFile f(path, test::results_format());
    ASSERT_TRUE(f.create()) << f.error_text();
    for (int16_t n = 1; n <= 3; ++n) ASSERT_TRUE(add_sample(f, n, n * 10.0));
    EXPECT_EQ(f.position(), 3);
    ASSERT_TRUE(f.get(2));
    le::put_f64(f.buffer, 40, 99.5);
    ASSERT_TRUE(f.put());
    EXPECT_EQ(f.error(), 0);
    EXPECT_EQ(f.error_text(), "");
  }
  std::vector<uint8_t> bytes = read_bytes(path);
  ASSERT_EQ(bytes.size(), header + 3 * 122);
  std::vector<uint8_t> second(bytes.begin() + header + 122, bytes.begin() + header + 244);
  EXPECT_EQ(le::i16(second, 48), 2);
  EXPECT_EQ(le::f64(second, 40), 99.5);

  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.open()) << f.error_text();
  EXPECT_EQ(f.records(), 3);
  ASSERT_TRUE(f.get(3));
  EXPECT_EQ(sample_of(f), 3);
  EXPECT_EQ(le::f64(f.buffer, 40), 30.0);
  EXPECT_EQ(f.position(), 3);
  EXPECT_FALSE(f.get(4));
  EXPECT_EQ(f.error(), err::record_not_available);
  EXPECT_EQ(f.position(), 0);
  EXPECT_FALSE(f.put());  // no current record after a failed read
  EXPECT_EQ(f.error(), err::record_not_available);
}

TEST_F(RecordFileTest, ClosedFileIsOpenedAgainByItsNextUse) {
  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(add_sample(f, 7));
  f.close();
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(f.records(), 1);
  EXPECT_TRUE(f.is_open());
  f.close();
  ASSERT_TRUE(add_sample(f, 8));
  EXPECT_EQ(f.records(), 2);
}

// Moves through a file of keys 5, 2, 5, 1, 2 (records 1 to 5). In key order, equal keys
// keep the order they were added in: 4, 2, 5, 1, 3.
struct Move {
  enum Kind { set_phys, set_key_order, set_end_key, set_key, set_at_key, next, previous } kind;
  int64_t arg;
  int64_t expect;  // record number read, or 0 for 33
};

class RecordOrderTest : public RecordFileTest,
                        public ::testing::WithParamInterface<std::vector<Move>> {};

TEST_P(RecordOrderTest, MovesReadTheExpectedRecords) {
  {
    RecordFile f(path, test::results_format());
    ASSERT_TRUE(f.create());
    for (int16_t k : {5, 2, 5, 1, 2}) ASSERT_TRUE(add_sample(f, k));
  }
  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.open()) << f.error_text();  // the key order comes back from the key file
  int step = 0;
  for (const Move& m : GetParam()) {
    ++step;
    switch (m.kind) {
      case Move::set_phys:
        f.set(Order::physical);
        continue;
      case Move::set_key_order:
        f.set(Order::key);
        continue;
      case Move::set_end_key:
        f.set_end(Order::key);
        continue;
      case Move::set_key:
        f.set_key(m.arg);
        continue;
      case Move::set_at_key:
        f.set_at(Order::key, m.arg);
        continue;
      case Move::next:
        f.next();
        break;
      case Move::previous:
        f.previous();
        break;
    }
    if (m.expect == 0) {
      EXPECT_EQ(f.error(), err::record_not_available) << "step " << step;
      EXPECT_EQ(f.position(), 0) << "step " << step;
    } else {
      EXPECT_EQ(f.error(), 0) << "step " << step << ": " << f.error_text();
      EXPECT_EQ(f.position(), m.expect) << "step " << step;
      EXPECT_EQ(sample_of(f), std::vector<int>({5, 2, 5, 1, 2})[m.expect - 1]) << "step " << step;
    }
  }
}

using M = Move;
INSTANTIATE_TEST_SUITE_P(
    RecordMoves, RecordOrderTest,
    ::testing::Values(
        // Key order from the start, past the end, and back.
        std::vector<Move>{{M::set_key_order, 0, 0},
                          {M::next, 0, 4},
                          {M::next, 0, 2},
                          {M::next, 0, 5},
                          {M::next, 0, 1},
                          {M::next, 0, 3},
                          {M::next, 0, 0},
                          {M::previous, 0, 3},
                          {M::previous, 0, 1}},
        // Previous from the end reads backwards and stops at the start.
        std::vector<Move>{{M::set_end_key, 0, 0},
                          {M::previous, 0, 3},
                          {M::previous, 0, 1},
                          {M::previous, 0, 5},
                          {M::previous, 0, 2},
                          {M::previous, 0, 4},
                          {M::previous, 0, 0},
                          {M::next, 0, 4}},
        // Physical order.
        std::vector<Move>{{M::set_phys, 0, 0},
                          {M::next, 0, 1},
                          {M::next, 0, 2},
                          {M::previous, 0, 1},
                          {M::previous, 0, 0}},
        // Set by key: before the first key at least the value.
        std::vector<Move>{{M::set_key, 2, 0}, {M::next, 0, 2}, {M::next, 0, 5}},
        std::vector<Move>{{M::set_key, 3, 0}, {M::next, 0, 1}},
        std::vector<Move>{{M::set_key, 3, 0}, {M::previous, 0, 5}},
        std::vector<Move>{{M::set_key, -100, 0}, {M::next, 0, 4}},
        std::vector<Move>{{M::set_key, 6, 0}, {M::next, 0, 0}},
        // Set at a record number: next reads the one after it, previous the one before.
        std::vector<Move>{{M::set_at_key, 5, 0}, {M::next, 0, 1}},
        std::vector<Move>{{M::set_at_key, 5, 0}, {M::previous, 0, 2}},
        std::vector<Move>{{M::set_at_key, 4, 0}, {M::previous, 0, 0}}));

TEST_F(RecordFileTest, SetAtOutsideTheFileReports33) {
  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(add_sample(f, 1));
  f.set_at(Order::physical, 2);
  EXPECT_EQ(f.error(), err::record_not_available);
  EXPECT_FALSE(f.next());
  f.set_at(Order::physical, 1);
  EXPECT_EQ(f.error(), 0);
  EXPECT_FALSE(f.next());
  EXPECT_EQ(f.error(), err::record_not_available);
  f.set_at(Order::physical, 1);
  EXPECT_FALSE(f.previous());
  EXPECT_EQ(f.error(), err::record_not_available);
}

TEST_F(RecordFileTest, RewrittenKeyMovesTheRecordInKeyOrder) {
  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.create());
  for (int16_t k : {1, 2, 3}) ASSERT_TRUE(add_sample(f, k));
  ASSERT_TRUE(f.get(1));
  le::put_i16(f.buffer, 48, 9);
  ASSERT_TRUE(f.put());
  f.close();
  ASSERT_TRUE(f.open()) << f.error_text();  // the key file followed the change
  f.set_end(Order::key);
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(f.position(), 1);
  EXPECT_EQ(sample_of(f), 9);
}

TEST_F(RecordFileTest, BufferedAddsAreHeldAndReadableUntilOneFlushWritesThem) {
  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(add_sample(f, 1));
  f.set_buffered(true);
  for (int16_t n : {3, 2}) ASSERT_TRUE(add_sample(f, n));
  EXPECT_EQ(f.held(), 2);
  EXPECT_EQ(f.records(), 3);
  EXPECT_EQ(read_bytes(path).size(), header + 122);  // nothing written yet
  ASSERT_TRUE(f.get(2));
  EXPECT_EQ(sample_of(f), 3);
  le::put_f64(f.buffer, 40, 4.5);
  ASSERT_TRUE(f.put());  // rewriting a held record changes what will be written
  f.set(Order::key);
  std::vector<int64_t> order;
  while (f.next()) order.push_back(f.position());
  EXPECT_EQ(order, (std::vector<int64_t>{1, 3, 2}));

  ASSERT_TRUE(f.flush());
  EXPECT_EQ(f.held(), 0);
  EXPECT_EQ(f.records(), 3);
  std::vector<uint8_t> bytes = read_bytes(path);
  ASSERT_EQ(bytes.size(), header + 3 * 122);
  std::vector<uint8_t> second(bytes.begin() + header + 122, bytes.begin() + header + 244);
  EXPECT_EQ(le::f64(second, 40), 4.5);

  ASSERT_TRUE(add_sample(f, 4));
  EXPECT_EQ(f.held(), 1);
  f.close();  // close writes what is held
  RecordFile g(path, test::results_format());
  ASSERT_TRUE(g.open()) << g.error_text();
  EXPECT_EQ(g.records(), 4);
  EXPECT_EQ(g.held(), 0);
}

// sync() writes what is held as flush() does, key file included, and buffering goes on.
TEST_F(RecordFileTest, SyncWritesWhatIsHeldAndBufferingGoesOn) {
  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.create());
  f.set_buffered(true);
  for (int16_t n : {1, 2}) ASSERT_TRUE(add_sample(f, n));
  ASSERT_TRUE(f.sync()) << f.error_text();
  EXPECT_EQ(f.held(), 0);
  EXPECT_EQ(read_bytes(path).size(), header + 2 * 122);
  {
    RecordFile other(path, test::results_format());
    EXPECT_TRUE(other.open()) << other.error_text();  // the key file agrees: nothing to rebuild
    EXPECT_EQ(other.records(), 2);
  }
  ASSERT_TRUE(add_sample(f, 3));
  EXPECT_EQ(f.held(), 1);
  EXPECT_EQ(read_bytes(path).size(), header + 2 * 122);
  f.close();
  EXPECT_TRUE(f.sync());  // a closed file holds nothing, and is not opened for it
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(read_bytes(path).size(), header + 3 * 122);
}

TEST_F(RecordFileTest, MemoTravelsWithItsRecordBlankPaddedToItsLength) {
  std::string cfg = dir.file("krconfig.dat");
  {
    RecordFile f(cfg, test::config_format());
    ASSERT_TRUE(f.create());
    f.clear_buffer();
    EXPECT_EQ(f.memo, std::string(200, ' '));
    le::put_text(f.buffer, 0, 12, "none");
    f.memo = "first comment";
    ASSERT_TRUE(f.add());
    f.memo = std::string(250, 'x');  // cut to the memo length
    ASSERT_TRUE(f.add());
    ASSERT_TRUE(f.get(1));
    f.memo = "second thoughts";
    ASSERT_TRUE(f.put());
  }
  std::vector<uint8_t> mem = read_bytes(dir.file("krconfig.mem"));
  ASSERT_EQ(mem.size(), header + 2 * 200);
  EXPECT_EQ(std::string(mem.begin() + header, mem.begin() + header + 200),
            "second thoughts" + std::string(185, ' '));

  RecordFile f(cfg, test::config_format());
  ASSERT_TRUE(f.open()) << f.error_text();
  ASSERT_TRUE(f.get(1));
  EXPECT_EQ(f.memo, "second thoughts" + std::string(185, ' '));
  EXPECT_EQ(le::text(f.buffer, 0, 12), "none        ");
  ASSERT_TRUE(f.get(2));
  EXPECT_EQ(f.memo, std::string(200, 'x'));
}

TEST_F(RecordFileTest, FullResultsFileOpensAndRebuildsWithEveryRecordInOrder) {
  constexpr int16_t last = 32767;
  {
    RecordFile f(path, test::results_format());
    ASSERT_TRUE(f.create());
    f.set_buffered(true);
    for (int n = 1; n <= last; ++n) ASSERT_TRUE(add_sample(f, static_cast<int16_t>(n)));
    ASSERT_TRUE(f.flush()) << f.error_text();
  }
  EXPECT_EQ(read_bytes(dir.file("korvalen.k01")).size(), header + size_t{last} * 8);
  std::filesystem::remove(dir.file("korvalen.k01"));
  RecordFile f(path, test::results_format());
  EXPECT_FALSE(f.open());
  EXPECT_EQ(f.error(), err::rebuild_keys);
  ASSERT_TRUE(f.rebuild_keys()) << f.error_text();
  ASSERT_TRUE(f.open()) << f.error_text();
  EXPECT_EQ(f.records(), last);
  f.set_key(last);
  ASSERT_TRUE(f.next());
  EXPECT_EQ(f.position(), last);
  EXPECT_EQ(sample_of(f), last);
  f.set_end(Order::key);
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(sample_of(f), last);
  ASSERT_TRUE(f.get(1));
  EXPECT_EQ(sample_of(f), 1);
}

// A file of 1,200 records on disk and 5 held in memory: more than one read's worth.
class ManyRecords : public RecordFileTest {
 protected:
  static constexpr int16_t on_disk = 1200, last = 1205;
  void SetUp() override {
    ASSERT_TRUE(f.create());
    f.set_buffered(true);
    for (int n = 1; n <= on_disk; ++n) ASSERT_TRUE(add_sample(f, static_cast<int16_t>(n), n));
    ASSERT_TRUE(f.flush());
    for (int n = on_disk + 1; n <= last; ++n) ASSERT_TRUE(add_sample(f, static_cast<int16_t>(n)));
  }
  // The sample numbers read by next() or previous() from a start, in the order read.
  std::vector<int16_t> walk(bool forward, Order order) {
    forward ? f.set(order) : f.set_end(order);
    std::vector<int16_t> got;
    while (forward ? f.next() : f.previous()) got.push_back(sample_of(f));
    return got;
  }
  RecordFile f{path, test::results_format()};
};

TEST_F(ManyRecords, RecordsFromHandsOutEveryRecordWhereItLiesAndMovesNothing) {
  ASSERT_TRUE(f.get(7));
  std::vector<int16_t> got;
  int spans = 0;
  for (int64_t n = 1;; ++spans) {
    const std::span<const uint8_t> block = f.records_from(n);
    if (block.empty()) break;
    ASSERT_EQ(block.size() % 122, 0u) << n;
    for (size_t at = 0; at < block.size(); at += 122)
      got.push_back(le::i16(block.data() + at + 48));
    n += static_cast<int64_t>(block.size() / 122);
  }
  EXPECT_EQ(f.error(), err::record_not_available);
  ASSERT_EQ(got.size(), size_t{last});
  for (int16_t n = 1; n <= last; ++n) EXPECT_EQ(got[static_cast<size_t>(n - 1)], n);
  EXPECT_GT(spans, 2);         // whole blocks, and the held records after them
  EXPECT_EQ(f.position(), 7);  // the buffer and the current record stay
  EXPECT_EQ(sample_of(f), 7);
  ASSERT_TRUE(f.next());
  EXPECT_EQ(sample_of(f), 8);
  for (int64_t outside : {int64_t{0}, int64_t{last + 1}}) {
    EXPECT_TRUE(f.records_from(outside).empty()) << outside;
    EXPECT_EQ(f.error(), err::record_not_available) << outside;
  }
  // One record in the middle: its span starts with it.
  const std::span<const uint8_t> mid = f.records_from(600);
  ASSERT_FALSE(mid.empty());
  EXPECT_EQ(le::i16(mid.data() + 48), 600);
  EXPECT_EQ(le::f64(mid.data() + 40), 600.0);
}

TEST_F(ManyRecords, ReadingInEitherDirectionAndOrderGivesEveryRecord) {
  std::vector<int16_t> up(last), down(last);
  for (int16_t n = 1; n <= last; ++n) {
    up[static_cast<size_t>(n - 1)] = n;
    down[static_cast<size_t>(last - n)] = n;
  }
  for (Order order : {Order::physical, Order::key}) {
    EXPECT_EQ(walk(true, order), up);
    EXPECT_EQ(walk(false, order), down);
  }
  // Back and forth over a boundary between two reads, record by record.
  f.set_at(Order::physical, 537);
  ASSERT_TRUE(f.next());
  EXPECT_EQ(sample_of(f), 538);
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(sample_of(f), 537);
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(sample_of(f), 536);
}

// Records are read ahead in blocks; nothing read is ever older than what this file wrote, or
// than another one had written before the read's positioning.
TEST_F(ManyRecords, AReadSeesEveryWriteMadeBeforeIt) {
  auto rate_of = [&] { return le::f64(f.buffer, 40); };
  // Rewritten between two reads in order.
  f.set(Order::physical);
  ASSERT_TRUE(f.next() && f.next());
  le::put_f64(f.buffer, 40, -2.5);
  ASSERT_TRUE(f.put());
  ASSERT_TRUE(f.next());
  EXPECT_EQ(rate_of(), 3.0);
  ASSERT_TRUE(f.previous());
  EXPECT_EQ(rate_of(), -2.5);
  EXPECT_EQ(le::f64(f.records_from(2).data() + 40), -2.5);

  // Rewritten through another file on the same records, then positioned afresh.
  RecordFile other(path, test::results_format());
  ASSERT_TRUE(other.open()) << other.error_text();
  ASSERT_TRUE(f.get(900));
  ASSERT_TRUE(other.get(900));
  le::put_f64(other.buffer, 40, 9e9);
  ASSERT_TRUE(other.put());
  ASSERT_TRUE(f.get(900));
  EXPECT_EQ(rate_of(), 9e9);
  f.set_key(899);
  ASSERT_TRUE(f.next() && f.next());
  EXPECT_EQ(rate_of(), 9e9);
}

// A data file cut short while it is open (by another program) fails the reads of what is
// gone with a read fault; what is still there reads as before.
TEST_F(ManyRecords, RecordsCutOffUnderAnOpenFileFailToRead) {
  ASSERT_TRUE(f.flush());
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(header + 600 * 122)), 0);
  ASSERT_TRUE(f.get(600));
  EXPECT_EQ(sample_of(f), 600);
  EXPECT_FALSE(f.get(601));
  EXPECT_EQ(f.error(), err::read_fault);
  EXPECT_TRUE(f.records_from(700).empty());
  EXPECT_EQ(f.error(), err::read_fault);
  const std::span<const uint8_t> tail = f.records_from(590);
  EXPECT_EQ(tail.size(), 11u * 122);
}

}  // namespace
}  // namespace kr
