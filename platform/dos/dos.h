// The DOS file services on a Linux file system: drive letters mapped to host directories,
// DOS paths ("N:\BENCH\RUN1.KRD", "\x", "sub\y", "NUL"), the current drive and directory,
// directory search with DOS wildcards, free space, whole-file copy, delete. Failures are
// DOS error numbers (platform/files/file_status.h), chosen per operation
// (platform/files/dos_error.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_status.h"

namespace kr {

// Letter -> absolute host directory. Without configuration C: is "/"; KORVALEN_DRIVES
// ("N=/mnt/nas/share;T=/srv/test") adds or replaces letters.
using DriveMap = std::map<char, std::string>;
struct DriveSetting {
  DriveMap drives;
  std::string error;  // the first entry that is not "letter=existing absolute directory", and why
};
DriveSetting drives_from_env(const char* korvalen_drives);

// What a path must name for resolve() to succeed.
enum class PathUse {
  existing,   // an existing file or directory (2 when the file is missing, 3 when a parent is)
  directory,  // an existing directory (3 when missing)
  create,     // a file to create: its parent directory must exist (3 otherwise)
};

struct Resolved {
  FileStatus status;
  std::string host;  // absolute host path ("/dev/null" for NUL)
  bool null_device = false;
};

// Directory entry attributes.
namespace dosattr {
constexpr uint8_t read_only = 0x01, hidden = 0x02, system = 0x04, directory = 0x10, archive = 0x20;
}

struct DirEntry {
  std::string name;        // full name, in cp437 as shown (host names are UTF-8)
  bool name_exact = true;  // false when name holds '?' (for what cp437 cannot show, or the
                           // host's own '?'): it names no file and cannot be chosen
  uint8_t attr = 0;
  uint16_t time = 0;  // bits 11-15 hours, 5-10 minutes, 0-4 seconds / 2
  uint16_t date = 0;  // bits 9-15 years since 1980, 5-8 month, 0-4 day
  uint64_t size = 0;
};

// DOS wildcard match ignoring case; "*.*" matches every name, with or without a dot.
bool wildcard_match(std::string_view pattern, std::string_view name);

class Dos {
 public:
  explicit Dos(DriveMap drives);

  const DriveMap& drives() const { return drives_; }

  // The current drive and directory as DOS shows it: "N:\x\y", a root as "N:\".
  std::string current();
  // The host directory a letter maps to (nothing for an invalid drive).
  std::optional<std::string> drive_root(char letter) const;
  // The DOS form of a host path: the letter whose root is the longest whole-component
  // prefix of it; Z: (as "/") when none covers it.
  std::string to_dos(const std::string& host_path) const;

  Resolved resolve(std::string_view dos_path, PathUse use) const;
  static bool is_null_device(std::string_view dos_path);

  // Makes a drive and directory current (15 invalid drive, 3 path not found, 5 denied).
  FileStatus change_dir(std::string_view dos_path);

  // Free bytes available to the user, in 64 bits: of a drive letter's root, and of the
  // file system a path really lies on (its nearest existing ancestor).
  std::optional<uint64_t> free_space(char letter) const;
  std::optional<uint64_t> free_space_of(std::string_view dos_path) const;
  // Of the current directory's file system, however long the directory's path.
  std::optional<uint64_t> free_space_here() const;

  // Whole-file copy in 30,000-byte blocks, replacing the target ("NUL" is the null
  // device). A copy of a file onto itself, by device and inode, does nothing.
  FileStatus copy_file(std::string_view from, std::string_view to) const;
  // Deletes a file (2 when it does not exist).
  FileStatus delete_file(std::string_view dos_path) const;
  // Whether a plain file can be opened for reading.
  bool can_open(std::string_view dos_path) const;

  // Directory search: a pattern is a directory path and a wildcard name ("C:\x\*.*").
  // Normal files, hidden, system files and directories are found, "." and ".." included.
  // 2 or 3 when nothing can be searched, 18 at the end.
  FileStatus find_first(std::string_view pattern, DirEntry& out);
  FileStatus find_next(DirEntry& out);

 private:
  DriveMap drives_;
  std::vector<DirEntry> found_;
  size_t found_next_ = 0;
};

}  // namespace kr
