// Free space available to the user, in 64 bits, of the file system a location lies on.
#include <sys/statvfs.h>

#include <limits>

#include "platform/dos/dos.h"
#include "platform/dos/host_fs.h"

namespace kr {

namespace {

std::optional<uint64_t> available_bytes(const std::string& host) {
  struct statvfs vfs {};
  if (::statvfs(host.c_str(), &vfs) != 0) return std::nullopt;
  const uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
  // No blocks in all is a figure the file system does not know (some SMB clients, /proc):
  // the room is unknown, not none, and a real lack of it still fails the write.
  if (vfs.f_blocks == 0) return std::numeric_limits<uint64_t>::max();
  const uint64_t blocks = vfs.f_bavail;
  // Some network and FUSE file systems report "unlimited" as the largest count there is:
  // that must read as plenty, not wrap round to a full disk.
  if (unit != 0 && blocks > std::numeric_limits<uint64_t>::max() / unit)
    return std::numeric_limits<uint64_t>::max();
  return blocks * unit;
}

}  // namespace

std::optional<uint64_t> Dos::free_space(char letter) const {
  const auto root = drive_root(letter);
  if (!root) return std::nullopt;
  return available_bytes(*root);
}

std::optional<uint64_t> Dos::free_space_here() const {
  // Asked by "." rather than by its DOS path, which a deep directory makes too long to name.
  return available_bytes(".");
}

std::optional<uint64_t> Dos::free_space_of(std::string_view dos_path) const {
  if (is_null_device(dos_path)) return std::nullopt;
  const dos_detail::Location loc = dos_detail::locate(*this, dos_path);
  if (!loc.status.ok()) return std::nullopt;
  // Follow the path as far as it exists, names matched as resolve() matches them: a
  // directory further down may be a mount of its own.
  std::string host = loc.root;
  for (const std::string& part : loc.parts) {
    const dos_detail::Lookup found = dos_detail::lookup(host, part);
    if (found.error != 0) break;
    host = dos_detail::join(host, found.name);
  }
  while (true) {
    if (auto bytes = available_bytes(host)) return bytes;
    const size_t slash = host.find_last_of('/');
    if (host == "/" || slash == std::string::npos) return std::nullopt;
    host = slash == 0 ? "/" : host.substr(0, slash);
  }
}

}  // namespace kr
