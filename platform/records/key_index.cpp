#include "platform/records/key_index.h"

#include <algorithm>
#include <limits>

namespace kr::records {
namespace {

bool before(const KeyEntry& a, const KeyEntry& b) {
  return a.key != b.key ? a.key < b.key : a.recno < b.recno;
}

}  // namespace

void KeyIndex::assign(std::vector<int32_t> keys_by_recno) {
  keys_ = std::move(keys_by_recno);
  entries_.resize(keys_.size());
  for (size_t i = 0; i < keys_.size(); ++i)
    entries_[i] = KeyEntry{keys_[i], static_cast<uint32_t>(i + 1)};
  // Records are mostly added in the order of their keys: then they are in order already.
  const auto less = [](const KeyEntry& a, const KeyEntry& b) { return before(a, b); };
  if (!std::is_sorted(entries_.begin(), entries_.end(), less))
    std::sort(entries_.begin(), entries_.end(), less);
  ranks_ok_ = false;
}

void KeyIndex::clear() {
  assign({});
}

size_t KeyIndex::add(int32_t key) {
  keys_.push_back(key);
  KeyEntry e{key, static_cast<uint32_t>(keys_.size())};
  auto it = std::upper_bound(entries_.begin(), entries_.end(), e, before);
  size_t pos = static_cast<size_t>(it - entries_.begin());
  entries_.insert(it, e);
  if (ranks_ok_ && pos + 1 == entries_.size())
    ranks_.push_back(static_cast<uint32_t>(pos));
  else
    ranks_ok_ = false;
  return pos;
}

void KeyIndex::remove_last() {
  if (keys_.empty()) return;
  KeyEntry e{keys_.back(), static_cast<uint32_t>(keys_.size())};
  auto it = std::lower_bound(entries_.begin(), entries_.end(), e, before);
  if (it != entries_.end() && *it == e) entries_.erase(it);
  keys_.pop_back();
  ranks_ok_ = false;
}

size_t KeyIndex::change(uint32_t recno, int32_t key) {
  int32_t old = keys_[recno - 1];
  if (old == key) return entries_.size();
  auto it = std::lower_bound(entries_.begin(), entries_.end(), KeyEntry{old, recno}, before);
  size_t first = static_cast<size_t>(it - entries_.begin());
  entries_.erase(it);
  KeyEntry e{key, recno};
  auto to = std::lower_bound(entries_.begin(), entries_.end(), e, before);
  first = std::min(first, static_cast<size_t>(to - entries_.begin()));
  entries_.insert(to, e);
  keys_[recno - 1] = key;
  ranks_ok_ = false;
  return first;
}

size_t KeyIndex::lower_bound(int64_t value) const {
  int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (value > hi) return entries_.size();
  int32_t v = static_cast<int32_t>(std::max(value, lo));
  auto it = std::lower_bound(entries_.begin(), entries_.end(), v,
                             [](const KeyEntry& e, int32_t k) { return e.key < k; });
  return static_cast<size_t>(it - entries_.begin());
}

size_t KeyIndex::rank(uint32_t recno) {
  if (!ranks_ok_) {
    ranks_.assign(entries_.size(), 0);
    for (size_t i = 0; i < entries_.size(); ++i)
      ranks_[entries_[i].recno - 1] = static_cast<uint32_t>(i);
    ranks_ok_ = true;
  }
  return ranks_[recno - 1];
}

std::vector<uint8_t> KeyIndex::encode(size_t from, size_t to) const {
  std::vector<uint8_t> out;
  out.reserve((to - from) * 8);
  for (size_t i = from; i < to; ++i) {
    uint32_t k = static_cast<uint32_t>(entries_[i].key), r = entries_[i].recno;
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(k >> (8 * b)));
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(r >> (8 * b)));
  }
  return out;
}

}  // namespace kr::records
