// The key order of a record file in memory: entries sorted by key value and, among equal
// keys, by record number, which is the order the records were added in. The key file on
// disk is this list; open() compares the two, so a stale key file is always noticed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kr {

// The one key a file may have: a signed little-endian integer of 2 or 4 bytes at an offset
// in the record, ascending. Records with equal keys keep the order they were added in.
struct KeyDef {
  uint32_t offset = 0;
  uint32_t width = 2;
};

}  // namespace kr

namespace kr::records {

struct KeyEntry {
  int32_t key = 0;
  uint32_t recno = 0;
  friend bool operator==(const KeyEntry&, const KeyEntry&) = default;
};

// The signed key value of a record's bytes (2 or 4 bytes, little-endian); inline, as open()
// takes it from every record.
inline int32_t key_value(const uint8_t* record, const KeyDef& def) {
  const uint8_t* p = record + def.offset;
  if (def.width == 2) return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  return static_cast<int32_t>(v);
}

class KeyIndex {
 public:
  // Builds the index of records 1..n from their keys in physical order.
  void assign(std::vector<int32_t> keys_by_recno);
  void clear();

  size_t size() const { return keys_.size(); }
  KeyEntry at(size_t pos) const;
  int32_t key_of(uint32_t recno) const { return keys_[recno - 1]; }

  // Adds record size()+1 with that key; returns its position in key order.
  size_t add(int32_t key);
  // Takes back the last add().
  void remove_last();
  // Gives a record a new key; returns the first position that changed, or size() when the
  // key stayed the same.
  size_t change(uint32_t recno, int32_t key);

  // Position of the first entry whose key is at least value.
  size_t lower_bound(int64_t value) const;
  // Position of a record in key order.
  size_t rank(uint32_t recno);

  // The entries [from, to) as they are stored in the key file.
  std::vector<uint8_t> encode(size_t from, size_t to) const;

 private:
  // The entries made a list, once the key order is no longer the record order.
  void list_entries();

  std::vector<KeyEntry> entries_;  // in key order; empty while in_order_
  std::vector<int32_t> keys_;      // by record number - 1
  std::vector<uint32_t> ranks_;    // by record number - 1, valid when ranks_ok_
  bool in_order_ = true;           // the keys never fall from one record to the next
  bool ranks_ok_ = false;
};

}  // namespace kr::records
