// The state behind a RecordFile, shared by its source files: opening and checking in
// record_open.cpp, reading and moving in record_file.cpp, writing in record_write.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/files/fd.h"
#include "platform/records/key_index.h"
#include "platform/records/record_file.h"
#include "platform/records/record_header.h"

namespace kr {

struct RecordFile::Impl {
  enum class Memo { missing, valid, damaged };

  // What an open file holds; close() drops all of it.
  struct State {
    bool open = false;
    bool read_only = false;

    files::Fd data;
    int64_t disk_count = 0;   // whole records in the data file
    int64_t data_length = 0;  // the data file's length, a cut-off record included

    // Added records not yet written, back to back, and their memos.
    std::vector<uint8_t> held;
    std::string held_memos;
    int64_t held_count = 0;

    records::KeyIndex index;  // every record, held ones included
    files::Fd key;            // opened by the first write of the key file
    bool key_valid = false;   // the key file holds index[0, key_written)
    size_t key_written = 0;
    size_t key_dirty_from = 0;  // first index position changed; index size when none
    uint32_t key_crc = 0;       // CRC-32 of the entries on disk
    bool key_crc_known = true;  // false while key_crc is the header's, not yet taken again

    files::Fd memo;
    Memo memo_state = Memo::missing;
    int64_t memo_length = 0;  // the memo file's length

    // The cursor: on a record (cursor is its number) or in the gap before a position.
    Order order = Order::physical;
    bool on_record = false;
    int64_t cursor = 0;

    // Records of the data file read ahead, one aligned block of them at a time, so that
    // reading in order costs a read a block and not a read a record. A block lasts from one
    // positioning (set, get...) to the next and is dropped by every write: what is read is
    // never older than the last positioning.
    std::vector<uint8_t> block;
    int64_t block_first = 0;  // number of the block's first record; 0 when none is read
    int64_t block_count = 0;

    int64_t total() const { return disk_count + held_count; }
  };

  Impl(std::string data_path, RecordFormat format);

  std::string path, key_path, memo_path;
  std::string failed_path;  // the file the last open or create failed on
  RecordFormat fmt;
  bool buffered = false;
  State s;

  bool has_key() const { return fmt.key.has_value(); }
  bool has_memo() const { return fmt.memo_length > 0; }
  records::Header header() const;
  // Why a format cannot be stored, or "" when it can.
  const char* format_problem() const;

  // record_open.cpp
  FileStatus open_files();
  bool check_key_file();
  // An error only when the memo file is there and cannot be opened.
  FileStatus check_memo_file();
  FileStatus create_files();

  // record_file.cpp
  FileStatus read(int64_t recno, std::vector<uint8_t>& buffer, std::string& memo);
  // The bytes of record recno on disk, from its block (read when it is not there yet).
  FileStatus disk_record(int64_t recno, const uint8_t*& bytes);
  void forget_block() { s.block_first = s.block_count = 0; }
  // Reads the record at a position of the current order and puts the cursor on it.
  FileStatus visit(int64_t pos, std::vector<uint8_t>& buffer, std::string& memo, int64_t& current);
  bool key_order() const { return s.order == Order::key && has_key(); }
  int64_t recno_at(int64_t pos) const;
  int64_t position_of(int64_t recno);

  // record_write.cpp
  FileStatus rewrite(int64_t recno, const std::vector<uint8_t>& rec, const std::string& memo);
  FileStatus append(const std::vector<uint8_t>& rec, const std::string& memo);
  FileStatus write_held();
  // force: write the key file even when nothing changed (a rebuild, also of no records).
  FileStatus write_keys(bool force = false);
  FileStatus write_memos(int64_t first_recno, const std::string& memos);
  FileStatus fresh_memo_file();
  FileStatus rebuild();
  std::vector<uint8_t> fit_record(const std::vector<uint8_t>& b) const;
  std::string fit_memo(const std::string& m) const;
};

namespace records {
inline int64_t slot_offset(int64_t recno, uint32_t length) {
  return static_cast<int64_t>(header_length) + (recno - 1) * static_cast<int64_t>(length);
}
}  // namespace records

}  // namespace kr
