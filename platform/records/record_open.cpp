// Opening and creating record files, and the checks that decide between a usable file,
// one whose key or memo file must be rebuilt (46) and one that is not ours (36).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/files/dos_error.h"
#include "platform/files/whole_io.h"
#include "platform/records/record_file_impl.h"

namespace kr {

using records::FileKind;
using records::Header;
using records::HeaderCheck;

namespace {

// Texts of 36 and 46 are kept short: the programs show them after a prefix in a box that
// has room for little more than sixteen characters.
constexpr const char* not_ours = "Not A Data File";
constexpr const char* damaged_header = "Damaged Header";
constexpr const char* newer_format = "Newer Format";
constexpr const char* other_type = "Bad Record Type";
constexpr const char* other_length = "Bad Record Size";
constexpr const char* other_layout = "Bad File Layout";
constexpr const char* bad_key_file = "Invalid Key File";
constexpr const char* bad_memo_file = "Invalid Memo File";
constexpr const char* too_long = "File Too Long";

constexpr int open_flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
// What the passes over a whole file at open read at a time.
constexpr int64_t scan_bytes = 64 * 1024;

uint32_t le_u32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

FileStatus bad(const char* text) {
  return FileStatus{err::bad_record_file, text};
}

bool same_layout(const Header& a, const Header& b) {
  return a.record_length == b.record_length && a.memo_length == b.memo_length &&
         a.key_offset == b.key_offset && a.key_width == b.key_width;
}

// Opens an existing file for reading and writing, or for reading only when that is all
// the file allows.
int open_existing(const std::string& path, bool& read_only) {
  read_only = false;
  int fd = ::open(path.c_str(), O_RDWR | open_flags);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // The second open overwrites errno, so the first reason is put back if both fail; callers
    // build their status from errno.
    int first = errno;
    fd = ::open(path.c_str(), O_RDONLY | open_flags);
    if (fd < 0)
      errno = first;
    else
      read_only = true;
  }
  return fd;
}

FileStatus write_new(const std::string& path, const uint8_t* p, size_t n) {
  files::Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | open_flags, 0666));
  if (!fd.valid()) return files::dos_error(errno, files::Op::create, path);
  if (!files::write_all(fd.get(), p, n, 0)) return files::dos_error(errno, files::Op::write, path);
  return FileStatus::success();
}

}  // namespace

// path is declared before key_path and memo_path and so is set first; both are derived from the
// member, not from the moved-from parameter.
RecordFile::Impl::Impl(std::string data_path, RecordFormat format)
    : path(std::move(data_path)),
      key_path(records::companion_path(path, "k01")),
      memo_path(records::companion_path(path, "mem")),
      fmt(std::move(format)) {}

Header RecordFile::Impl::header() const {
  Header h;
  h.type = fmt.type;
  h.record_length = fmt.record_length;
  h.memo_length = fmt.memo_length;
  if (fmt.key) {
    h.key_offset = fmt.key->offset;
    h.key_width = static_cast<uint16_t>(fmt.key->width);
  }
  return h;
}

const char* RecordFile::Impl::format_problem() const {
  constexpr uint32_t most = 1u << 24;
  bool ok = !fmt.type.empty() && fmt.type.size() <= 8 && fmt.record_length > 0 &&
            fmt.record_length <= most && fmt.memo_length <= most;
  // The width test must come before the subtraction: with a 3-byte record and a 4-byte key, 3 - 4
  // would wrap to a huge unsigned number and let nearly any offset through. A 48-byte record takes
  // a 4-byte key at offsets up to 44.
  if (ok && fmt.key)
    ok = (fmt.key->width == 2 || fmt.key->width == 4) && fmt.key->width <= fmt.record_length &&
         fmt.key->offset <= fmt.record_length - fmt.key->width;
  return ok ? "" : other_layout;
}

FileStatus RecordFile::Impl::open_files() {
  s = State{};
  failed_path = path;
  if (*format_problem()) return bad(format_problem());
  bool read_only = false;
  files::Fd data(open_existing(path, read_only));
  if (!data.valid()) return files::dos_error(errno, files::Op::open, path);
  struct stat st {};
  if (::fstat(data.get(), &st) != 0) return files::dos_error(errno, files::Op::read, path);
  if (!S_ISREG(st.st_mode)) return bad(not_ours);

  records::HeaderBytes hb{};
  ssize_t n = files::read_full(data.get(), hb.data(), hb.size(), 0);
  if (n < 0) return files::dos_error(errno, files::Op::read, path);
  Header h;
  switch (records::decode_header(FileKind::data, hb.data(), static_cast<size_t>(n), h)) {
    case HeaderCheck::foreign:
      return bad(not_ours);
    case HeaderCheck::damaged:
      return bad(damaged_header);
    case HeaderCheck::newer:
      return bad(newer_format);
    case HeaderCheck::ok:
      break;
  }
  Header want = header();
  if (h.type != records::stored_type(fmt.type)) return bad(other_type);
  if (h.record_length != want.record_length) return bad(other_length);
  if (!same_layout(h, want)) return bad(other_layout);

  const int64_t len = fmt.record_length;
  s.data_length = st.st_size;
  s.disk_count = (s.data_length - static_cast<int64_t>(records::header_length)) / len;
  // Record numbers are 32-bit on disk (key entries) and in memory: no file of ours is longer.
  if (s.disk_count > std::numeric_limits<int32_t>::max()) {
    s = State{};
    return bad(too_long);
  }
  s.read_only = read_only;
  s.data = std::move(data);

  FileStatus result = FileStatus::success();
  if (has_key()) {
    // The keys come from the data file itself; the key file must list exactly them. The
    // records pass through one small buffer, which stays in the processor's cache: of each,
    // only the key is wanted.
    std::vector<int32_t> keys;
    keys.reserve(static_cast<size_t>(s.disk_count));
    const int64_t per_read =
        std::clamp<int64_t>(scan_bytes / len, 1, std::max<int64_t>(s.disk_count, 1));
    std::vector<uint8_t> chunk(static_cast<size_t>(per_read * len));
    for (int64_t first = 1; first <= s.disk_count; first += per_read) {
      int64_t count = std::min(per_read, s.disk_count - first + 1);
      size_t bytes = static_cast<size_t>(count * len);
      ssize_t got = files::read_full(s.data.get(), chunk.data(), bytes,
                                     records::slot_offset(first, fmt.record_length));
      if (got < 0 || static_cast<size_t>(got) != bytes) {
        s = State{};
        return FileStatus::of(err::read_fault);
      }
      for (int64_t i = 0; i < count; ++i)
        keys.push_back(records::key_value(chunk.data() + i * len, *fmt.key));
    }
    s.index.assign(std::move(keys));
    s.key_dirty_from = s.index.size();
    if (!check_key_file()) result = FileStatus{err::rebuild_keys, bad_key_file};
  }
  if (has_memo()) {
    // A memo file that is there but cannot be opened is not damaged: rebuilding it would
    // lose the memos of a file that is intact.
    FileStatus memo_status = check_memo_file();
    if (!memo_status.ok()) {
      s = State{};
      failed_path = memo_path;
      return memo_status;
    }
    if (s.memo_state == Memo::damaged && result.ok())
      result = FileStatus{err::rebuild_keys, bad_memo_file};
  }
  s.open = true;
  return result;
}

bool RecordFile::Impl::check_key_file() {
  files::Fd k(::open(key_path.c_str(), O_RDONLY | open_flags));
  if (!k.valid()) return false;
  struct stat st {};
  const size_t count = s.index.size();
  const size_t expected = records::header_length + count * records::key_entry_length;
  if (::fstat(k.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) != expected)
    return false;
  records::HeaderBytes hb{};
  if (files::read_full(k.get(), hb.data(), hb.size(), 0) != static_cast<ssize_t>(hb.size()))
    return false;
  Header h;
  if (records::decode_header(FileKind::key, hb.data(), hb.size(), h) != HeaderCheck::ok)
    return false;
  if (h.type != records::stored_type(fmt.type) || !same_layout(h, header()) || h.entries != count)
    return false;
  // The entries, compared with the index as they come, through one small buffer. Equal to
  // the data's keys, they need no checksum to be trusted: the header's is taken as it stands
  // and made sure of when the next entries are added to it (write_keys).
  constexpr size_t per_read = scan_bytes / records::key_entry_length;
  std::vector<uint8_t> bytes(std::min(count, per_read) * records::key_entry_length);
  for (size_t first = 0; first < count; first += per_read) {
    const size_t n = std::min(per_read, count - first), len = n * records::key_entry_length;
    const off_t at = static_cast<off_t>(records::header_length + first * records::key_entry_length);
    if (files::read_full(k.get(), bytes.data(), len, at) != static_cast<ssize_t>(len)) return false;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* e = bytes.data() + i * records::key_entry_length;
      const records::KeyEntry want = s.index.at(first + i);
      if (static_cast<int32_t>(le_u32(e)) != want.key || le_u32(e + 4) != want.recno) return false;
    }
  }
  s.key_valid = true;
  s.key_written = s.key_dirty_from = count;
  s.key_crc = h.entries_crc;
  s.key_crc_known = false;
  return true;
}

FileStatus RecordFile::Impl::check_memo_file() {
  // The memo file is opened with the access the data file got, so read_only has to be settled
  // first.
  int flags = (s.read_only ? O_RDONLY : O_RDWR) | open_flags;
  files::Fd m(::open(memo_path.c_str(), flags));
  if (!m.valid()) {
    if (errno != ENOENT) return files::dos_error(errno, files::Op::open, memo_path);
    s.memo_state = Memo::missing;
    return FileStatus::success();
  }
  // Assumed until proven otherwise: the early returns below report success and rely on this state
  // to tell open_files about the damage.
  s.memo_state = Memo::damaged;
  struct stat st {};
  if (::fstat(m.get(), &st) != 0 || !S_ISREG(st.st_mode)) return FileStatus::success();
  records::HeaderBytes hb{};
  ssize_t n = files::read_full(m.get(), hb.data(), hb.size(), 0);
  Header h;
  if (n < 0 ||
      records::decode_header(FileKind::memo, hb.data(), static_cast<size_t>(n), h) !=
          HeaderCheck::ok ||
      h.type != records::stored_type(fmt.type) || !same_layout(h, header()))
    return FileStatus::success();
  s.memo_state = Memo::valid;
  s.memo_length = st.st_size;
  s.memo = std::move(m);
  return FileStatus::success();
}

// The format is tested before any file is truncated. failed_path is set ahead of each write, so
// that it names the file at which creation stopped.
FileStatus RecordFile::Impl::create_files() {
  s = State{};
  if (*format_problem()) return bad(format_problem());
  Header h = header();
  records::HeaderBytes b = records::encode_header(h);
  failed_path = path;
  FileStatus st = write_new(path, b.data(), b.size());
  if (st.ok() && has_key()) {
    h.kind = FileKind::key;
    b = records::encode_header(h);
    failed_path = key_path;
    st = write_new(key_path, b.data(), b.size());
  }
  if (st.ok() && has_memo()) {
    h.kind = FileKind::memo;
    b = records::encode_header(h);
    failed_path = memo_path;
    st = write_new(memo_path, b.data(), b.size());
  }
  // Going through open_files fills s and puts the new files through the same checks as existing
  // ones.
  return st.ok() ? open_files() : st;
}

}  // namespace kr
