/*
 * Recognises empty files and renames a record file's data and memo files out of the way.
 * set_aside() looks for a name free for both files before it moves either, then moves the data
 * file first and the memo second.
 */
#include "core/working_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files/dos_error.h"

namespace kr::app {

namespace {

namespace fs = std::filesystem;

// A dangling link counts as taken too: renaming onto it would replace it.
bool taken(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string without_extension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory: "run.d/krconfig" has no extension to cut.
  return dot == std::string::npos || (slash != std::string::npos && dot < slash)
             ? path
             : path.substr(0, dot);
}

FileStatus moved(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return FileStatus::success();
  return files::dos_error(errno, files::Op::write, from);
}

}  // namespace

bool is_empty_file(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;
}

std::string host_file_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

SetAside set_aside(const RecordFile& f) {
  // The program holds its directory's lock, so no other tester takes a name between the
  // look and the rename.
  const std::string stem = without_extension(f.data_path()) + ".bad";
  std::string data = stem, memo = stem + ".mem";
  // Both names must be free together: a leftover "krconfig.bad.mem" alone sends the pair on to
  // "krconfig.bad.1", so a memo never lands beside another file's data.
  for (int n = 1; taken(data) || taken(memo); ++n) {
    data = stem + "." + std::to_string(n);
    memo = data + ".mem";
  }
  FileStatus st = moved(f.data_path(), data);
  if (!st.ok()) return {st, ""};
  // A memo file that does not exist is no error; the data file then moves alone.
  if (f.format().memo_length > 0 && taken(f.memo_path())) {
    st = moved(f.memo_path(), memo);
    if (!st.ok()) {
      // The data file takes its old name back, and the caller gets the memo's error.
      std::rename(data.c_str(), f.data_path().c_str());
      return {st, ""};
    }
  }
  return {FileStatus::success(), host_file_name(data)};
}

}  // namespace kr::app
