/*
 * Avoids a sorted list while it can: as long as the keys never fall, a record's position is its
 * number minus 1 and keys_ alone answers lookups. The first add() of a lower key, or a change() to
 * a different one, makes entries_, which then stays in use until the next assign(). Record numbers
 * count from 1, vector places from 0. rank() uses an inverse table that is built on demand and
 * dropped when positions shift.
 */
#include "platform/records/key_index.h"

#include <algorithm>
#include <limits>

namespace kr::records {
namespace {

// The record number breaks ties, so no two entries compare equal and a binary search finds exactly
// one.
bool before(const KeyEntry& a, const KeyEntry& b) {
  return a.key != b.key ? a.key < b.key : a.recno < b.recno;
}

}  // namespace

void KeyIndex::assign(std::vector<int32_t> keys_by_recno) {
  keys_ = std::move(keys_by_recno);
  entries_.clear();
  ranks_ok_ = false;
  // Records are mostly added in the order of their keys: then the key order is the record
  // order, and no list of entries is needed.
  in_order_ = std::is_sorted(keys_.begin(), keys_.end());
  if (in_order_) return;
  entries_.resize(keys_.size());
  for (size_t i = 0; i < keys_.size(); ++i)
    entries_[i] = KeyEntry{keys_[i], static_cast<uint32_t>(i + 1)};
  std::sort(entries_.begin(), entries_.end(), before);
}

void KeyIndex::clear() {
  assign({});
}

// Needs no sort, because keys_ is still ascending here; callers must therefore run it before they
// alter keys_.
void KeyIndex::list_entries() {
  if (!in_order_) return;
  entries_.resize(keys_.size());
  for (size_t i = 0; i < keys_.size(); ++i)
    entries_[i] = KeyEntry{keys_[i], static_cast<uint32_t>(i + 1)};
  in_order_ = false;
  ranks_ok_ = false;
}

KeyEntry KeyIndex::at(size_t pos) const {
  return in_order_ ? KeyEntry{keys_[pos], static_cast<uint32_t>(pos + 1)} : entries_[pos];
}

size_t KeyIndex::add(int32_t key) {
  // An equal key also goes at the end, since the new record has the highest number.
  if (in_order_ && (keys_.empty() || key >= keys_.back())) {
    keys_.push_back(key);
    return keys_.size() - 1;
  }
  list_entries();
  keys_.push_back(key);
  KeyEntry e{key, static_cast<uint32_t>(keys_.size())};
  // With keys 5, 9 an added 5 gives (5,1), (5,3), (9,2) and position 1.
  auto it = std::upper_bound(entries_.begin(), entries_.end(), e, before);
  size_t pos = static_cast<size_t>(it - entries_.begin());
  entries_.insert(it, e);
  // Only an entry at the very end leaves the other ranks as they were.
  if (ranks_ok_ && pos + 1 == entries_.size())
    ranks_.push_back(static_cast<uint32_t>(pos));
  else
    ranks_ok_ = false;
  return pos;
}

void KeyIndex::remove_last() {
  if (keys_.empty()) return;
  if (in_order_) {
    keys_.pop_back();
    return;
  }
  KeyEntry e{keys_.back(), static_cast<uint32_t>(keys_.size())};
  auto it = std::lower_bound(entries_.begin(), entries_.end(), e, before);
  if (it != entries_.end() && *it == e) entries_.erase(it);
  keys_.pop_back();
  ranks_ok_ = false;
}

size_t KeyIndex::change(uint32_t recno, int32_t key) {
  int32_t old = keys_[recno - 1];
  if (old == key) return keys_.size();
  list_entries();
  auto it = std::lower_bound(entries_.begin(), entries_.end(), KeyEntry{old, recno}, before);
  size_t first = static_cast<size_t>(it - entries_.begin());
  entries_.erase(it);
  KeyEntry e{key, recno};
  auto to = std::lower_bound(entries_.begin(), entries_.end(), e, before);
  // Positions below both the old and the new place keep their entries. For keys 10, 20, 30,
  // change(1, 25) takes out position 0 and inserts at 1, so 0 is returned.
  first = std::min(first, static_cast<size_t>(to - entries_.begin()));
  entries_.insert(to, e);
  keys_[recno - 1] = key;
  ranks_ok_ = false;
  return first;
}

size_t KeyIndex::lower_bound(int64_t value) const {
  int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // No key can reach a value above the 32-bit range; one below it is raised to the minimum and
  // gives position 0.
  if (value > hi) return size();
  int32_t v = static_cast<int32_t>(std::max(value, lo));
  if (in_order_)
    return static_cast<size_t>(std::lower_bound(keys_.begin(), keys_.end(), v) - keys_.begin());
  auto it = std::lower_bound(entries_.begin(), entries_.end(), v,
                             [](const KeyEntry& e, int32_t k) { return e.key < k; });
  return static_cast<size_t>(it - entries_.begin());
}

size_t KeyIndex::rank(uint32_t recno) {
  if (in_order_) return recno - 1;
  if (!ranks_ok_) {
    ranks_.assign(entries_.size(), 0);
    for (size_t i = 0; i < entries_.size(); ++i)
      ranks_[entries_[i].recno - 1] = static_cast<uint32_t>(i);
    ranks_ok_ = true;
  }
  return ranks_[recno - 1];
}

std::vector<uint8_t> KeyIndex::encode(size_t from, size_t to) const {
  // from must not exceed to, as the unsigned difference would wrap.
  std::vector<uint8_t> out;
  out.reserve((to - from) * 8);
  for (size_t i = from; i < to; ++i) {
    const KeyEntry e = at(i);
    uint32_t k = static_cast<uint32_t>(e.key), r = e.recno;
    // Key -2 of record 1 becomes FE FF FF FF 01 00 00 00.
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(k >> (8 * b)));
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(r >> (8 * b)));
  }
  return out;
}

}  // namespace kr::records
