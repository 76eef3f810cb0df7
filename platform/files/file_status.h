// The error code and error text every file operation leaves behind. Code 0 is success;
// the numbers are the DOS error numbers, plus the record-file facility's own (33, 36, 46...).
#pragma once

#include <string>
#include <string_view>

namespace kr {

namespace err {
constexpr int ok = 0, file_not_found = 2, path_not_found = 3, too_many_open = 4, access_denied = 5,
              insufficient_memory = 8, invalid_drive = 15, no_more_files = 18, write_fault = 29,
              read_fault = 30, disk_full = 39;
constexpr int record_not_available = 33;  // read past the ends, or no current record
constexpr int bad_record_file = 36;       // not a record file of this record, or damaged
constexpr int rebuild_keys = 46;          // key file missing, damaged or stale
constexpr int in_use = 52;                // the working files are held by another program
constexpr int path_too_long = 206;
}  // namespace err

// The short text of an error number ("File Not Found", "NO MORE FILES", ...).
std::string_view error_text(int code);

struct FileStatus {
  int code = 0;
  std::string text;
  bool ok() const { return code == 0; }
  static FileStatus of(int code) { return {code, std::string(error_text(code))}; }
  static FileStatus success() { return {}; }
};

}  // namespace kr
