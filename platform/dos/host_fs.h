// What the DOS services share inside: real host paths, which drive a host path lies on,
// the lookup of one name in a directory and the resolution of a DOS path. Not for use
// outside platform/dos.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace kr::dos_detail {

// realpath(3) as a string; nothing when the path does not exist.
std::optional<std::string> real_path(const std::string& path);
// The host working directory; nothing when it has been removed.
std::optional<std::string> working_dir();
// Whether path is root or lies below it, in whole components ("/a/bc" is not under "/a/b").
bool is_under(std::string_view path, std::string_view root);
std::string join(const std::string& dir, std::string_view name);

// The letter that maps to "/" when no configured letter does, so that every host
// directory has a DOS name: Z:, or the last letter before it that is free.
std::optional<char> fallback_letter(const DriveMap& drives);

// A real host path seen from the drives: the letter whose real root is its longest
// prefix, that root, and the components below it.
struct Placement {
  char letter = 0;
  std::string root;
  std::vector<std::string> parts;
};
std::optional<Placement> place(const Dos& dos, const std::string& real_host);
// "N:\x\y" with each host name as shown (unshown_mark for what cp437 cannot show).
std::string dos_text(const Placement& p);

// A DOS path taken apart: the real root of its drive and its components, as host names,
// after "." and ".." are applied (relative paths start from the working directory). A
// component that names no host file (it holds unshown_mark) is left empty.
struct Location {
  FileStatus status;
  std::string root;
  std::vector<std::string> parts;
};
Location locate(const Dos& dos, std::string_view dos_path);

// One name in a host directory: the exact name when it exists, else the one entry that
// matches ignoring case. error is an errno (ENOENT when there is none or several, or the
// name is empty).
struct Lookup {
  int error = 0;
  std::string name;
};
Lookup lookup(const std::string& dir, const std::string& name);

struct Resolution {
  FileStatus status;
  std::string host;
  bool null_device = false;
  bool at_root = false;  // the host path is the drive's root
};
Resolution resolve_path(const Dos& dos, std::string_view dos_path, PathUse use);

}  // namespace kr::dos_detail
