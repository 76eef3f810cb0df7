// Files of fixed-length records with an optional key file (".k01") and memo file (".mem").
// Records are byte images that their owners encode field by field; the facility frames
// them on disk (see docs/file-formats.md). Every operation leaves error() and error_text().
// A closed file is opened again by its next use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/file_status.h"
#include "platform/files/staged_files.h"
#include "platform/records/key_index.h"

namespace kr {

struct RecordFormat {
  std::string type;  // up to 8 characters, written into the header ("SNO", "SNC"...)
  uint32_t record_length = 0;
  std::optional<KeyDef> key;
  uint32_t memo_length = 0;  // 0: no memo file
};

enum class Order { physical, key };

class RecordFile {
 public:
  // data_path is the data file's name ("korvalen.dat"); the key and memo files sit beside
  // it with the extension replaced by ".k01" and ".mem".
  RecordFile(std::string data_path, RecordFormat format);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  const std::string& data_path() const { return data_path_; }
  std::string key_path() const;
  std::string memo_path() const;
  const RecordFormat& format() const { return format_; }

  int error() const { return status_.code; }
  const std::string& error_text() const { return status_.text; }
  const FileStatus& status() const { return status_; }

  // Opens the files. Fails with 2 when the data file is missing, 36 when it is not a record
  // file of this format or is damaged, 46 when the key file must be rebuilt (the file is
  // then open and readable in physical order). A record cut off at the end is dropped.
  // A memo file that is there but cannot be opened fails the open with the system's error.
  bool open();
  // Creates the files empty, replacing existing ones; leaves them open.
  bool create();
  // The file (data, key or memo) the last open() or create() failed on.
  const std::string& failed_path() const;
  void close();
  bool is_open() const;
  // Rebuilds the key file from the data file.
  bool rebuild_keys();

  // The record buffer: one record's bytes (record_length) and its memo (memo_length).
  std::vector<uint8_t> buffer;
  std::string memo;
  void clear_buffer();

  int64_t records();
  // Reads record number n (from 1) into the buffer and makes it current.
  bool get(int64_t n);
  // Positions before the first record (in that order); next() then reads it.
  void set(Order order);
  // Positions after the last record; previous() then reads it.
  void set_end(Order order);
  // Positions (in key order) before the first record whose key is at least value.
  void set_key(int64_t value);
  // Positions so that next() reads the record after record number n in that order, and
  // previous() the one before it.
  void set_at(Order order, int64_t n);
  // Read the next or previous record in the current order; 33 at either end.
  bool next();
  bool previous();
  // Record number of the current record (0 when there is none).
  int64_t position() const { return current_; }

  // Records from number n on in physical order, as many as one read brings in, where they
  // lie: whole records back to back, format().record_length bytes each. Empty past the last
  // record (33) or when the read failed. Valid until the next operation on the file; neither
  // the buffer nor the current record changes. For passes over a whole file, record by record
  // without a copy of each.
  std::span<const uint8_t> records_from(int64_t n);

  // Rewrites the current record from the buffer (and its memo).
  bool put();
  // Appends the buffer as a new record, which becomes current.
  bool add();

  // Buffered writing: added records are held in memory until flush() (or close()).
  void set_buffered(bool on);
  bool flush();
  // flush(), and what the files hold is on their storage when it returns: a power cut
  // loses none of it.
  bool sync();
  int64_t held() const;

  // Copies the data file and its key or memo file to a new data file name; the companions
  // get that name with its extension replaced by "k01" or "mem". The file is flushed first.
  // The copies are staged in set: nothing at the names changes until it is committed.
  bool copy_to(const std::string& target_data_path, files::StagedFiles& set);
  // The same, the copies put in place at once: all of them, or none.
  bool copy_to(const std::string& target_data_path);

 private:
  struct Impl;
  bool ensure_open();
  bool fail(int code);
  bool fail(FileStatus s);
  bool succeed();

  std::string data_path_;
  RecordFormat format_;
  FileStatus status_;
  int64_t current_ = 0;
  std::unique_ptr<Impl> impl_;
};

// The lock a program holds on its directory's working files while it runs (flock on a
// lock file of its own, and an owner file beside it naming this host and process, which
// holds across the clients of a file server). acquire() fails with err::in_use when
// another program holds either.
class DirLock {
 public:
  // The owner file beside a lock file.
  static std::string owner_path(const std::string& lock_path);

  DirLock() = default;
  ~DirLock();
  DirLock(const DirLock&) = delete;
  DirLock& operator=(const DirLock&) = delete;
  FileStatus acquire(const std::string& lock_path);
  void release();

 private:
  int fd_ = -1;
  std::string owner_;  // the owner file made, while held
};

}  // namespace kr
