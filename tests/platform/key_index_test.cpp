// The key order in memory: while the keys rise with the records it is the record order,
// and once a key falls it is a sorted list; either way positions, ranks and lookups are
// those of the records sorted by key and then by record number.
#include "platform/records/key_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kr::records {
namespace {

// The entries of these keys (by record number) sorted as the index keeps them.
std::vector<KeyEntry> sorted_entries(const std::vector<int32_t>& keys) {
  std::vector<KeyEntry> e;
  for (size_t i = 0; i < keys.size(); ++i) e.push_back({keys[i], static_cast<uint32_t>(i + 1)});
  std::stable_sort(e.begin(), e.end(), [](auto& a, auto& b) { return a.key < b.key; });
  return e;
}

void expect_matches(KeyIndex& index, const std::vector<int32_t>& keys, const char* step) {
  const std::vector<KeyEntry> want = sorted_entries(keys);
  ASSERT_EQ(index.size(), want.size()) << step;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(index.at(i), want[i]) << step << " at " << i;
    EXPECT_EQ(index.rank(want[i].recno), i) << step << " rank of " << want[i].recno;
  }
  for (int64_t v : {-5, 0, 1, 2, 3, 4, 7, 100}) {
    const size_t lb = static_cast<size_t>(
        std::find_if(want.begin(), want.end(), [&](const KeyEntry& e) { return e.key >= v; }) -
        want.begin());
    EXPECT_EQ(index.lower_bound(v), lb) << step << " lower bound of " << v;
  }
  std::vector<uint8_t> bytes;  // as the key file holds them: key, record number, little-endian
  for (const KeyEntry& e : want)
    for (uint32_t v : {static_cast<uint32_t>(e.key), e.recno})
      for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(v >> (8 * b)));
  EXPECT_EQ(index.encode(0, want.size()), bytes) << step;
}

TEST(KeyIndex, RisingKeysAndFallingOnesGiveTheSameOrder) {
  struct Case {
    const char* name;
    std::vector<int32_t> start;
  } cases[] = {{"rising", {1, 2, 2, 3}}, {"falling", {3, 1, 2, 2}}, {"empty", {}}};
  for (const Case& c : cases) {
    KeyIndex index;
    std::vector<int32_t> keys = c.start;
    index.assign(keys);
    expect_matches(index, keys, c.name);
    index.add(4);  // rises: appended at the end
    keys.push_back(4);
    expect_matches(index, keys, "add 4");
    index.add(0);  // falls: the first in key order
    keys.push_back(0);
    EXPECT_EQ(index.at(0).recno, keys.size()) << c.name;
    expect_matches(index, keys, "add 0");
    index.remove_last();
    keys.pop_back();
    expect_matches(index, keys, "remove_last");
    if (!keys.empty()) {
      index.change(1, 7);
      keys[0] = 7;
      expect_matches(index, keys, "change 1 to 7");
    }
  }
}

}  // namespace
}  // namespace kr::records
