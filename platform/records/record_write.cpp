// Writing record files. Every write goes memo first, then data, then key file, so a crash
// between them leaves at most a spare memo slot, a cut-off record (dropped at open) or a
// key file that open() finds stale (46).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/files/copy.h"
#include "platform/files/dos_error.h"
#include "platform/files/whole_io.h"
#include "platform/records/crc32.h"
#include "platform/records/record_file_impl.h"

namespace kr {

using files::dos_error;
using files::Op;

namespace {

// O_TRUNC is left out on purpose: fresh_memo_file adds it, while write_keys opens the existing
// file and shortens it only after the new content is in.
constexpr int write_flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// Longer input is cut and shorter input gets zero bytes behind it. Held records are found by
// multiplying by record_length, so no other size may get into s.held.
std::vector<uint8_t> RecordFile::Impl::fit_record(const std::vector<uint8_t>& b) const {
  std::vector<uint8_t> r(b.begin(), b.begin() + std::min<size_t>(b.size(), fmt.record_length));
  r.resize(fmt.record_length, 0);
  return r;
}

// Pads with blanks instead of zero bytes, to exactly memo_length, so held_memos can be cut into
// slots.
std::string RecordFile::Impl::fit_memo(const std::string& m) const {
  std::string r = m.substr(0, fmt.memo_length);
  r.resize(fmt.memo_length, ' ');
  return r;
}

// Starts the memo file over with a header and one blank slot for each record already in the data
// file; text in an old file at this path is lost. The offset of slot disk_count + 1 is where the
// last slot ends, so it serves as the file length. Held records get no slot here, since write_held
// adds theirs.
FileStatus RecordFile::Impl::fresh_memo_file() {
  if (s.read_only) return FileStatus::of(err::access_denied);
  files::Fd fd(::open(memo_path.c_str(), write_flags | O_TRUNC, 0666));
  if (!fd.valid()) return dos_error(errno, Op::create, memo_path);
  records::Header h = header();
  h.kind = records::FileKind::memo;
  records::HeaderBytes hb = records::encode_header(h);
  std::vector<uint8_t> bytes(hb.begin(), hb.end());
  bytes.resize(static_cast<size_t>(records::slot_offset(s.disk_count + 1, fmt.memo_length)), ' ');
  if (!files::write_all(fd.get(), bytes.data(), bytes.size(), 0))
    return dos_error(errno, Op::write, memo_path);
  // The state changes only after a complete write, so a failure leaves memo_state as it was and
  // the next write_memos starts afresh.
  s.memo = std::move(fd);
  s.memo_state = Memo::valid;
  s.memo_length = static_cast<int64_t>(bytes.size());
  return FileStatus::success();
}

// Writes one or more whole slots lying end to end in memos, the first belonging to first_recno.
FileStatus RecordFile::Impl::write_memos(int64_t first_recno, const std::string& memos) {
  if (s.memo_state != Memo::valid) {
    FileStatus st = fresh_memo_file();
    if (!st.ok()) return st;
  }
  int64_t off = records::slot_offset(first_recno, fmt.memo_length);
  // Slots missing before this one (a memo file cut short) are filled with blanks.
  int64_t from = std::min(off, s.memo_length);
  // With off 1000 and s.memo_length 900, 100 blanks go in front and the write starts at 900. When
  // off lies within the file, from equals off and no blanks are added.
  std::string bytes(static_cast<size_t>(off - from), ' ');
  bytes += memos;
  if (!files::write_all(s.memo.get(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                        from))
    return dos_error(errno, Op::write, memo_path);
  s.memo_length = std::max(s.memo_length, from + static_cast<int64_t>(bytes.size()));
  return FileStatus::success();
}

// key_dirty_from is the lowest index position changed since the last write. While the file on disk
// is good, only the entries from there on are written; otherwise the whole file is.
FileStatus RecordFile::Impl::write_keys(bool force) {
  // Held records are not in the data file yet; their keys go with them.
  if (!has_key() || s.held_count > 0) return FileStatus::success();
  const size_t n = s.index.size();
  // Nothing changed: a key file that open() found wanting waits for rebuild_keys().
  if (!force && s.key_dirty_from >= n) return FileStatus::success();
  if (s.read_only) return FileStatus::of(err::access_denied);
  if (!s.key.valid()) {
    s.key = files::Fd(::open(key_path.c_str(), write_flags, 0666));
    if (!s.key.valid()) return dos_error(errno, Op::create, key_path);
  }
  records::Header h = header();
  h.kind = records::FileKind::key;
  h.entries = static_cast<uint32_t>(n);
  const int fd = s.key.get();
  bool written = false;
  if (s.key_valid) {
    // Entries first, header last: until the header is written the file reads as stale.
    size_t from = std::min(s.key_dirty_from, s.key_written);
    // With 100 entries on disk, a key added at position 40 rewrites entries 40 to 100, while one
    // added at the end writes entry 100 alone.
    std::vector<uint8_t> tail = s.index.encode(from, n);
    // Here the entries on disk are unchanged, so their checksum is carried on over the new ones.
    // In the other branch earlier entries differ and it is computed over all of them.
    if (from == s.key_written) {
      if (!s.key_crc_known) {  // from the entries on disk, which open() found right
        const std::vector<uint8_t> on_disk = s.index.encode(0, s.key_written);
        s.key_crc = records::crc32(0, on_disk.data(), on_disk.size());
        s.key_crc_known = true;
      }
      h.entries_crc = records::crc32(s.key_crc, tail.data(), tail.size());
    } else {
      std::vector<uint8_t> all = s.index.encode(0, n);
      h.entries_crc = records::crc32(0, all.data(), all.size());
    }
    records::HeaderBytes hb = records::encode_header(h);
    written = files::write_all(
                  fd, tail.data(), tail.size(),
                  static_cast<off_t>(records::header_length + from * records::key_entry_length)) &&
              files::write_all(fd, hb.data(), hb.size(), 0);
  } else {
    // Nothing on disk can be built on, so header and entries go out in one piece, and ftruncate
    // then drops what a longer old file had behind them.
    std::vector<uint8_t> all = s.index.encode(0, n);
    h.entries_crc = records::crc32(0, all.data(), all.size());
    records::HeaderBytes hb = records::encode_header(h);
    all.insert(all.begin(), hb.begin(), hb.end());
    written = files::write_all(fd, all.data(), all.size(), 0) &&
              ::ftruncate(fd, static_cast<off_t>(all.size())) == 0;
  }
  if (!written) {
    // The file may be half written, so the next write must take the whole-file branch.
    s.key_valid = false;
    return dos_error(errno, Op::write, key_path);
  }
  s.key_valid = true;
  s.key_written = s.key_dirty_from = n;
  s.key_crc = h.entries_crc;
  s.key_crc_known = true;
  return FileStatus::success();
}

// On failure held_count tells how far this got: unchanged means the records are still held, 0
// means they are in the data file and only the keys failed. With nothing held it still calls
// write_keys, which picks up keys left from such a failure.
FileStatus RecordFile::Impl::write_held() {
  forget_block();
  if (s.held_count == 0) return write_keys();
  if (s.read_only) return FileStatus::of(err::access_denied);
  const int64_t first = s.disk_count + 1;
  // If the data write fails after this, the next try has the same first record and overwrites the
  // same slots.
  if (has_memo()) {
    FileStatus st = write_memos(first, s.held_memos);
    if (!st.ok()) return st;
  }
  const int64_t end = records::slot_offset(first, fmt.record_length);
  const int fd = s.data.get();
  // A record cut off by a crash goes before anything is added behind it.
  if (s.data_length != end && ::ftruncate(fd, end) != 0) return dos_error(errno, Op::write, path);
  s.data_length = end;
  if (!files::write_all(fd, s.held.data(), s.held.size(), end)) {
    // Kept because ftruncate may change errno. A data_length of -1 equals no offset, so the next
    // call cuts the file before writing.
    int e = errno;
    // Take back what got written; if that fails too, the next write tries again.
    if (::ftruncate(fd, end) != 0) s.data_length = -1;
    return dos_error(e, Op::write, path);
  }
  // The counts move only once the data is written, and held_count must be 0 before write_keys,
  // which otherwise returns without writing.
  s.disk_count += s.held_count;
  s.data_length = end + static_cast<int64_t>(s.held.size());
  s.held.clear();
  s.held_memos.clear();
  s.held_count = 0;
  return write_keys();
}

// The record is always held first and, unless buffered, written at once together with anything
// held before it.
FileStatus RecordFile::Impl::append(const std::vector<uint8_t>& rec, const std::string& text) {
  if (s.read_only) return FileStatus::of(err::access_denied);
  if (s.total() >= std::numeric_limits<int32_t>::max()) return FileStatus::of(err::disk_full);
  std::vector<uint8_t> r = fit_record(rec);
  s.held.insert(s.held.end(), r.begin(), r.end());
  s.held_memos += fit_memo(text);
  ++s.held_count;
  if (has_key())
    s.key_dirty_from =
        std::min(s.key_dirty_from, s.index.add(records::key_value(r.data(), *fmt.key)));
  if (buffered) return FileStatus::success();
  // An unchanged count after a failure means the data file did not take the records, so the newest
  // is removed again and those held earlier stay. After a key failure the count is 0 and the
  // record stays, being in the file.
  const int64_t held_before = s.held_count;
  FileStatus st = write_held();
  if (!st.ok() && s.held_count == held_before) {
    // Nothing reached the data file: the record was not added.
    s.held.erase(s.held.end() - fmt.record_length, s.held.end());
    s.held_memos.erase(s.held_memos.size() - fmt.memo_length);
    --s.held_count;
    if (has_key()) s.index.remove_last();
  }
  return st;
}

// Changes a record in place, in memory while it is held and in the files otherwise. recno must lie
// between 1 and the total, which put() checks.
FileStatus RecordFile::Impl::rewrite(int64_t recno, const std::vector<uint8_t>& rec,
                                     const std::string& text) {
  forget_block();
  std::vector<uint8_t> r = fit_record(rec);
  std::string m = fit_memo(text);
  const size_t len = fmt.record_length, mlen = fmt.memo_length;
  if (recno > s.disk_count) {
    // With 10 records on disk, record 12 is the second one held: i is 1, so its bytes start at
    // record_length and its memo at memo_length.
    size_t i = static_cast<size_t>(recno - s.disk_count - 1);
    std::copy(r.begin(), r.end(), s.held.begin() + static_cast<ptrdiff_t>(i * len));
    s.held_memos.replace(i * mlen, mlen, m);
  } else {
    if (s.read_only) return FileStatus::of(err::access_denied);
    if (has_memo()) {
      FileStatus st = write_memos(recno, m);
      if (!st.ok()) return st;
    }
    if (!files::write_all(s.data.get(), r.data(), len,
                          records::slot_offset(recno, fmt.record_length)))
      return dos_error(errno, Op::write, path);
  }
  if (!has_key()) return FileStatus::success();
  // If other records are held, write_keys returns at once and key_dirty_from keeps this change
  // until write_held.
  size_t changed =
      s.index.change(static_cast<uint32_t>(recno), records::key_value(r.data(), *fmt.key));
  s.key_dirty_from = std::min(s.key_dirty_from, changed);
  return write_keys();
}

FileStatus RecordFile::Impl::rebuild() {
  // Held records must go out first, or write_keys would return without writing.
  FileStatus st = write_held();
  if (!st.ok()) return st;
  if (s.read_only) return FileStatus::of(err::access_denied);
  if (has_key()) {
    // Clearing key_valid selects the whole-file branch. The force argument matters for an empty
    // index, where position 0 is not below size 0 and the write would be skipped.
    s.key_valid = false;
    s.key_dirty_from = 0;
    st = write_keys(true);
    if (!st.ok()) return st;
  }
  // A valid memo file is left alone, because a fresh one has only blank slots.
  if (has_memo() && s.memo_state != Memo::valid) return fresh_memo_file();
  return FileStatus::success();
}

bool RecordFile::put() {
  if (!ensure_open()) return false;
  if (current_ < 1 || current_ > impl_->s.total()) return fail(err::record_not_available);
  FileStatus st = impl_->rewrite(current_, buffer, memo);
  return st.ok() ? succeed() : fail(std::move(st));
}

// The new record becomes the current one even while it is only held, so put() can change it in
// memory.
bool RecordFile::add() {
  if (!ensure_open()) return false;
  FileStatus st = impl_->append(buffer, memo);
  if (!st.ok()) return fail(std::move(st));
  current_ = impl_->s.total();
  impl_->s.on_record = true;
  impl_->s.cursor = current_;
  return succeed();
}

bool RecordFile::flush() {
  // Nothing can be held by a closed file, so there is no reason to open it.
  if (!impl_->s.open) return succeed();
  FileStatus st = impl_->write_held();
  return st.ok() ? succeed() : fail(std::move(st));
}

// flush only hands the bytes to the kernel; fdatasync waits for the device. Files that are not
// open are skipped, and the first failure ends the loop with that file's name.
bool RecordFile::sync() {
  if (!flush()) return false;
  const Impl::State& s = impl_->s;
  if (!s.open) return true;
  const std::pair<const files::Fd*, const std::string*> written[] = {
      {&s.data, &impl_->path}, {&s.key, &impl_->key_path}, {&s.memo, &impl_->memo_path}};
  for (const auto& [fd, name] : written)
    if (fd->valid() && ::fdatasync(fd->get()) != 0) return fail(dos_error(errno, Op::write, *name));
  return succeed();
}

// Held records are written first because the copies are made from the files. Committing is left to
// the caller, who can gather several copies in one set.
bool RecordFile::copy_to(const std::string& target_data_path, files::StagedFiles& set) {
  if (!ensure_open()) return false;
  FileStatus st = impl_->write_held();
  if (!st.ok()) return fail(std::move(st));
  // Onto itself under another name: its companions' names would differ, so nothing is copied.
  if (files::is_same_file(impl_->s.data.get(), target_data_path)) return succeed();
  st = set.copy(data_path_, target_data_path);
  // A companion that does not exist is not copied, and the target's own is left alone.
  if (st.ok() && impl_->has_key() && exists(impl_->key_path))
    st = set.copy(impl_->key_path, records::companion_path(target_data_path, "k01"));
  if (st.ok() && impl_->has_memo() && exists(impl_->memo_path))
    st = set.copy(impl_->memo_path, records::companion_path(target_data_path, "mem"));
  return st.ok() ? succeed() : fail(std::move(st));
}

bool RecordFile::copy_to(const std::string& target_data_path) {
  files::StagedFiles set;
  if (!copy_to(target_data_path, set)) return false;
  FileStatus st = set.commit();
  return st.ok() ? succeed() : fail(std::move(st));
}

}  // namespace kr
