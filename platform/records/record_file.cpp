// The record file's operations: opening on demand, reading by number and in order, and
// the cursor. Writing is in record_write.cpp, the file checks in record_open.cpp.
#include "platform/records/record_file.h"

#include <algorithm>
#include <cerrno>

#include "platform/files/dos_error.h"
#include "platform/files/whole_io.h"
#include "platform/records/record_file_impl.h"

namespace kr {

// The Impl gets the member data_path_, because the parameter has already been moved from. The
// format is copied into format_ first and moved only afterwards. No file is opened here, as the
// operations do that on demand.
RecordFile::RecordFile(std::string data_path, RecordFormat format)
    : data_path_(std::move(data_path)),
      format_(format),
      impl_(std::make_unique<Impl>(data_path_, std::move(format))) {
  clear_buffer();
}

RecordFile::~RecordFile() {
  close();
}

std::string RecordFile::key_path() const {
  return impl_->key_path;
}
std::string RecordFile::memo_path() const {
  return impl_->memo_path;
}

bool RecordFile::fail(int code) {
  return fail(FileStatus::of(code));
}
// Each operation leaves its outcome in status_, replacing the one before. The fixed false lets
// callers write "return fail(...)".
bool RecordFile::fail(FileStatus s) {
  status_ = std::move(s);
  return false;
}
bool RecordFile::succeed() {
  status_ = FileStatus::success();
  return true;
}

bool RecordFile::ensure_open() {
  if (impl_->s.open) return true;
  // Opening again on demand is meant to be invisible, so the current record stays.
  int64_t keep = current_;
  open();
  // open() has set current_ to 0. The old number comes back only if the file still has that many
  // records.
  if (impl_->s.open && keep <= impl_->s.total()) current_ = keep;
  return impl_->s.open;
}

bool RecordFile::open() {
  close();
  current_ = 0;
  FileStatus st = impl_->open_files();
  return st.ok() ? succeed() : fail(std::move(st));
}

bool RecordFile::create() {
  // The old state is dropped without writing, unlike in open(), which goes through close().
  impl_->s = Impl::State{};  // held records belong to the file being replaced
  current_ = 0;
  FileStatus st = impl_->create_files();
  return st.ok() ? succeed() : fail(std::move(st));
}

void RecordFile::close() {
  if (!impl_->s.open) {
    succeed();
    return;
  }
  // Held records are written while the state is still there, since they and the open data file are
  // part of it. The state is then replaced even when the write failed, so the file counts as
  // closed either way.
  FileStatus st = impl_->write_held();
  impl_->s = Impl::State{};
  if (st.ok())
    succeed();
  else
    fail(std::move(st));
}

const std::string& RecordFile::failed_path() const {
  return impl_->failed_path;
}

bool RecordFile::is_open() const {
  return impl_->s.open;
}

bool RecordFile::rebuild_keys() {
  if (!ensure_open()) return false;
  FileStatus st = impl_->rebuild();
  return st.ok() ? succeed() : fail(std::move(st));
}

void RecordFile::clear_buffer() {
  buffer.assign(format_.record_length, 0);
  memo.assign(format_.memo_length, ' ');
}

// A file that cannot be opened also gives 0, so the status is what tells it from an empty one.
int64_t RecordFile::records() {
  if (!ensure_open()) return 0;
  succeed();
  return impl_->s.total();
}

namespace {
constexpr size_t block_bytes = 64 * 1024;
}  // namespace

// Points bytes at a record inside a cached block of neighbours, so reading in physical order costs
// one file read per block. recno must lie in 1..disk_count. The pointer holds only until the block
// is next replaced.
FileStatus RecordFile::Impl::disk_record(int64_t recno, const uint8_t*& bytes) {
  const size_t len = fmt.record_length;
  if (recno < s.block_first || recno >= s.block_first + s.block_count) {
    forget_block();
    // At least one record per block, even when a record is longer than block_bytes.
    const int64_t per_block = static_cast<int64_t>(std::max<size_t>(1, block_bytes / len));
    // Blocks start at fixed record numbers. With 100-byte records a block holds 655, so record
    // 1000 falls in the one starting at 999 / 655 * 655 + 1 = 656. The count is cut at the last
    // record on disk.
    const int64_t first = (recno - 1) / per_block * per_block + 1;
    const int64_t count = std::min(per_block, s.disk_count - first + 1);
    s.block.resize(static_cast<size_t>(count) * len);
    const ssize_t got = files::read_full(s.data.get(), s.block.data(), s.block.size(),
                                         records::slot_offset(first, fmt.record_length));
    if (got < 0) return files::dos_error(errno, files::Op::read, path);
    // A record cut off at the end of the file is not counted: 250 bytes of 100-byte records are 2
    // whole ones.
    const int64_t whole = got / static_cast<ssize_t>(len);
    // The file grew shorter than it was at open.
    if (recno - first >= whole) return FileStatus::of(err::read_fault);
    // The range is set only after a successful read, so it describes bytes that are really in the
    // block.
    s.block_first = first;
    s.block_count = whole;
  }
  bytes = s.block.data() + static_cast<size_t>(recno - s.block_first) * len;
  return FileStatus::success();
}

// Fetches a record from the held ones in memory if its number lies past those on disk, and
// otherwise from the files.
FileStatus RecordFile::Impl::read(int64_t recno, std::vector<uint8_t>& buf, std::string& m) {
  const size_t len = fmt.record_length, mlen = fmt.memo_length;
  if (recno > s.disk_count) {
    // With 10 records on disk, record 12 is the second held one, so i is 1.
    const size_t i = static_cast<size_t>(recno - s.disk_count - 1);
    const auto from = s.held.begin() + static_cast<ptrdiff_t>(i * len);
    buf.assign(from, from + static_cast<ptrdiff_t>(len));
    m.assign(s.held_memos, i * mlen, mlen);
    return FileStatus::success();
  }
  const uint8_t* bytes = nullptr;
  if (FileStatus st = disk_record(recno, bytes); !st.ok()) return st;
  // A memo beyond the end of the memo file, or in a missing one, is blank.
  std::string text(mlen, ' ');
  if (mlen > 0 && s.memo_state == Memo::valid) {
    const ssize_t got = files::read_full(s.memo.get(), reinterpret_cast<uint8_t*>(text.data()),
                                         mlen, records::slot_offset(recno, fmt.memo_length));
    if (got < 0) return files::dos_error(errno, files::Op::read, memo_path);
    std::fill(text.begin() + got, text.end(), ' ');
  }
  // Both results are assigned last, so a failed read of either file leaves the caller's buffer and
  // memo as they were.
  buf.assign(bytes, bytes + len);
  m = std::move(text);
  return FileStatus::success();
}

// Turns a position in the current order, counted from 0, into a record number, counted from 1.
// position_of is the inverse.
int64_t RecordFile::Impl::recno_at(int64_t pos) const {
  return key_order() ? s.index.at(static_cast<size_t>(pos)).recno : pos + 1;
}

int64_t RecordFile::Impl::position_of(int64_t recno) {
  return key_order() ? static_cast<int64_t>(s.index.rank(static_cast<uint32_t>(recno))) : recno - 1;
}

// Reads the record at a position and moves the cursor to it. The cursor has two meanings: with
// on_record set it is a record number, and otherwise a place between records, where next() reads
// position cursor and previous() reads cursor - 1.
FileStatus RecordFile::Impl::visit(int64_t pos, std::vector<uint8_t>& buf, std::string& m,
                                   int64_t& current) {
  current = 0;
  if (pos < 0 || pos >= s.total()) {
    s.on_record = false;
    // Running off an end parks the cursor there. After the end, previous() gives the last record,
    // and before the start, next() gives the first.
    s.cursor = pos < 0 ? 0 : s.total();
    return FileStatus::of(err::record_not_available);
  }
  int64_t recno = recno_at(pos);
  FileStatus st = read(recno, buf, m);
  // A failed read leaves the cursor in place, though current is already 0.
  if (!st.ok()) return st;
  s.on_record = true;
  s.cursor = recno;
  current = recno;
  return st;
}

bool RecordFile::get(int64_t n) {
  if (!ensure_open()) return false;
  // Without the cached block the record is read from the file again, not from bytes kept by an
  // earlier call.
  impl_->forget_block();
  if (n < 1 || n > impl_->s.total()) {
    current_ = 0;
    return fail(err::record_not_available);
  }
  // The record number goes through its position, so next() and previous() continue from here in
  // the order that was set. A number out of range has returned above with the cursor unmoved.
  FileStatus st = impl_->visit(impl_->position_of(n), buffer, memo, current_);
  return st.ok() ? succeed() : fail(std::move(st));
}

// Places the cursor before the first record of the order. Nothing is read, so the buffer and the
// current record stay until next().
void RecordFile::set(Order order) {
  if (!ensure_open()) return;
  impl_->forget_block();
  impl_->s.order = order;
  impl_->s.on_record = false;
  impl_->s.cursor = 0;
  succeed();
}

void RecordFile::set_end(Order order) {
  if (!ensure_open()) return;
  impl_->forget_block();
  impl_->s.order = order;
  impl_->s.on_record = false;
  // The place after the last record, from which previous() reads the last one.
  impl_->s.cursor = impl_->s.total();
  succeed();
}

void RecordFile::set_key(int64_t value) {
  if (!ensure_open()) return;
  impl_->forget_block();
  impl_->s.order = Order::key;
  impl_->s.on_record = false;
  // With keys 5, 7, 7, 9 the value 7 gives place 1: next() reads the first 7 and previous() the 5.
  // A value above all keys gives the end, and a file without a key starts at 0.
  impl_->s.cursor = impl_->has_key() ? static_cast<int64_t>(impl_->s.index.lower_bound(value)) : 0;
  succeed();
}

// Places the cursor on record n itself without reading it, so next() gives the record after it and
// previous() the one before. Beyond either end the cursor is parked there and the call also fails.
void RecordFile::set_at(Order order, int64_t n) {
  if (!ensure_open()) return;
  impl_->forget_block();
  Impl::State& s = impl_->s;
  s.order = order;
  if (n >= 1 && n <= s.total()) {
    s.on_record = true;
    s.cursor = n;
    succeed();
    return;
  }
  s.on_record = false;
  s.cursor = n < 1 ? 0 : s.total();
  fail(err::record_not_available);
}

bool RecordFile::next() {
  if (!ensure_open()) return false;
  Impl::State& s = impl_->s;
  // The position is worked out from the record number each time, so it follows a record whose
  // place in the key order has changed.
  int64_t pos = s.on_record ? impl_->position_of(s.cursor) + 1 : s.cursor;
  FileStatus st = impl_->visit(pos, buffer, memo, current_);
  return st.ok() ? succeed() : fail(std::move(st));
}

bool RecordFile::previous() {
  if (!ensure_open()) return false;
  Impl::State& s = impl_->s;
  int64_t pos = (s.on_record ? impl_->position_of(s.cursor) : s.cursor) - 1;
  FileStatus st = impl_->visit(pos, buffer, memo, current_);
  return st.ok() ? succeed() : fail(std::move(st));
}

// Lends a run of records in physical order straight from memory, starting at n, without moving the
// cursor or filling the buffer. The run may stop short of the last record, so a caller goes on
// from n plus the number received. The span is good only until the block or the held records
// change.
std::span<const uint8_t> RecordFile::records_from(int64_t n) {
  if (!ensure_open()) return {};
  const Impl::State& s = impl_->s;
  const size_t len = format_.record_length;
  if (n < 1 || n > s.total()) {
    fail(err::record_not_available);
    return {};
  }
  succeed();
  if (n > s.disk_count) {
    const size_t from = static_cast<size_t>(n - s.disk_count - 1) * len;
    return std::span<const uint8_t>(s.held).subspan(from);
  }
  const uint8_t* bytes = nullptr;
  if (FileStatus st = impl_->disk_record(n, bytes); !st.ok()) {
    fail(std::move(st));
    return {};
  }
  // With the block 656..1310 and n = 700, 656 + 655 - 700 = 611 records remain.
  const int64_t left = s.block_first + s.block_count - n;
  return {bytes, static_cast<size_t>(left) * len};
}

int64_t RecordFile::held() const {
  return impl_->s.held_count;
}

// Turning buffering off writes the held records first. The mode changes even if that write fails,
// and the status tells of the failure.
void RecordFile::set_buffered(bool on) {
  FileStatus st = FileStatus::success();
  if (!on && impl_->s.held_count > 0) st = impl_->write_held();
  impl_->buffered = on;
  st.ok() ? succeed() : fail(std::move(st));
}

}  // namespace kr
