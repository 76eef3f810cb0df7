#include "config/load_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "config/rules.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/updconfig.h"
#include "core/variant.h"
#include "platform/files/copy.h"
#include "platform/files/dos_error.h"
#include "platform/files/fd.h"
#include "platform/files/whole_io.h"

namespace kr::app {

namespace {

constexpr std::string_view load_word = "KORVALEN";
constexpr int64_t block_size = 256;
constexpr int64_t space_margin = 256'000;

// Writes the load file by its exact name in the current directory, in copy blocks; a
// failure leaves no file behind.
FileStatus write_load_file(std::string_view name, int64_t size) {
  const std::string path(name);
  files::Fd fd;
  if (const FileStatus opened = files::open_for_writing(fd, path); !opened.ok()) return opened;
  // Every copy block of the body begins at a whole pattern word, so one buffer serves them
  // all: the start of a body one 256-byte block longer than a copy block, all pattern.
  static_assert(files::copy_block % load_word.size() == 0);
  const int64_t block = static_cast<int64_t>(files::copy_block);
  const int64_t body = size - size % block_size;
  const std::string buffer = load_file_bytes(std::min(body, block + block_size));
  const std::string tail(static_cast<size_t>(size % block_size), '@');
  bool ok = true;
  for (int64_t left = body; ok && left > 0; left -= block)
    ok = files::write_all(fd.get(), buffer.data(), static_cast<size_t>(std::min(left, block)));
  if (ok) ok = files::write_all(fd.get(), tail.data(), tail.size());
  int error = ok ? 0 : errno;
  const int closed = fd.close();
  if (ok && closed != 0) error = closed;
  if (error == 0) return FileStatus::success();
  ::unlink(path.c_str());
  return files::dos_error(error, files::Op::write, path);
}

std::string in_current_dir(Tester& t, std::string_view name) {
  std::string dir = t.p.dos.current();
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir + std::string(name);
}

}  // namespace

bool is_load_file_name(std::string_view name) {
  name = clip(name);
  return name.size() >= 2 && name.substr(0, 2) == "}@" &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

std::string load_file_bytes(int64_t size) {
  if (size <= 0) return {};
  std::string bytes(static_cast<size_t>(size), '@');
  const int64_t body = size - size % block_size;
  for (int64_t i = 0; i < body; ++i)
    bytes[static_cast<size_t>(i)] = load_word[static_cast<size_t>(i) % load_word.size()];
  return bytes;
}

void delete_load_file(std::string_view name) {
  if (is_load_file_name(name)) ::unlink(std::string(clip(name)).c_str());
}

bool work_space_short(std::optional<uint64_t> free_bytes, int64_t size) {
  if (!free_bytes) return true;
  if (size < 0) size = 0;
  return *free_bytes <= static_cast<uint64_t>(size) + space_margin;
}

std::string random_load_name(Random& rng) {
  return "}@" + std::to_string(rng.between(100000, 999999)) + ".llf";
}

void CREATEFILE(Tester& t, int64_t size, std::string_view given_name) {
  t.g.work_short = 0;
  // A program that names its load files afresh each time keeps no two alike in one
  // directory, whatever the caller asked for.
  const std::string name = t.variant.load_names == LoadNames::random
                               ? random_load_name(t.p.rng)
                               : std::string(clip(given_name));
  // Only the program's own load file goes: "none", or a name that is not one of ours,
  // may be a user's file.
  std::string_view previous = t.SNC.FS_NAME.clipped();
  t.g.work_file_name = in_current_dir(t, previous);
  delete_load_file(previous);

  if (t.variant.checks_free_space && work_space_short(t.p.dos.free_space_here(), size))
    t.g.work_short = 1;
  if (CONF_RULES(t) == 90) {
    STATUS(t, "pull_down");
    return;
  }

  STATUS(t, "createfile");
  t.p.con.refresh();
  FileStatus s = write_load_file(name, size < 0 ? 0 : size);
  if (!s.ok()) {
    t.p.con.stop_box(s.text);
    return;
  }
  UPDCONFIG(t, "createfile", size, name);
}

void EXIST_LOC(Tester& t) {
  std::string name(t.SNC.FS_NAME.clipped());
  if (!is_load_file_name(name)) return;
  // A file cut short (or grown) since it was made would time a different load.
  struct stat st {};
  bool right_size = stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                    st.st_size == static_cast<off_t>(t.SNC.FS_SIZE);
  if (OPENFAIL(t.p.dos, name) == 1 || !right_size) CREATEFILE(t, t.SNC.FS_SIZE, name);
}

}  // namespace kr::app
