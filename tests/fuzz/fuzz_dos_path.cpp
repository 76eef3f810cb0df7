// Resolves arbitrary DOS paths in a small tree of drives: the parts a path is taken apart
// into are plain names, a resolved path never lies above its drive's root and names what
// was asked for, and a directory search there ends with "no more files".
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/host_fs.h"
#include "tests/fuzz/fuzz_targets.h"

namespace kr::fuzz {

namespace {

void make_dir(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
    throw std::runtime_error("cannot make " + path);
}

bool is_dir(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// D: and E: with a few names to find in any case, N: nested in D:, M: not there, and
// every other letter on E:, so no letter falls back to the host's root and every input
// stays in the tree. "outside" lies on no drive; it is made last, so it says the tree is
// there.
DriveMap make_tree(const std::string& top) {
  if (!is_dir(top + "/outside")) {
    for (const char* dir : {"/d", "/d/Sub", "/d/Sub/Deep", "/d/two", "/d/TWO", "/e", "/e/Sub"})
      make_dir(top + dir);
    for (const char* file : {"/d/File.txt", "/d/Sub/x.dat"}) std::ofstream(top + file) << "x";
    make_dir(top + "/outside");
  }
  DriveMap drives;
  for (char l = 'A'; l <= 'Z'; ++l) drives[l] = top + "/e";
  drives['D'] = top + "/d";
  drives['N'] = top + "/d/Sub";
  drives['M'] = top + "/missing";
  return drives;
}

bool plain_name(const std::string& part) {
  return !part.empty() && part != "." && part != ".." && part.find_first_of("\\/") == part.npos;
}

void check_resolution(const Dos& dos, std::string_view path, PathUse use,
                      const dos_detail::Location& loc) {
  const dos_detail::Resolution r = dos_detail::resolve_path(dos, path, use);
  if (!r.status.ok()) return;
  if (r.null_device) {
    require(r.host == "/dev/null", "NUL is /dev/null");
    return;
  }
  require(loc.status.ok(), "a path that resolves can be taken apart");
  require(r.host.find('\0') == std::string::npos, "a host path holds no NUL");
  require(dos_detail::is_under(r.host, loc.root), "a path stays under its drive's root");
  // The tree has no links, so the real path shows where the host path really leads.
  const std::string parent = r.host.substr(0, r.host.find_last_of('/'));
  const bool new_file = use == PathUse::create && !r.at_root;
  const auto real = dos_detail::real_path(new_file ? parent : r.host);
  require(real && dos_detail::is_under(*real, loc.root), "the host path leads under the root");
  if (use == PathUse::directory) require(is_dir(r.host), "a directory resolves to one");
  require(r.at_root == (r.host == loc.root), "at_root says whether it is the root");
}

void search(Dos& dos, std::string_view pattern) {
  DirEntry e;
  FileStatus st = dos.find_first(pattern, e);
  for (int n = 0; st.ok(); ++n) {
    require(n < 16, "a search ends");
    st = dos.find_next(e);
  }
}

// Changes the working directory for one input and puts it back.
class InDir {
 public:
  explicit InDir(const std::string& dir) {
    if (::getcwd(saved_, sizeof saved_) == nullptr || ::chdir(dir.c_str()) != 0)
      throw std::runtime_error("cannot change to " + dir);
  }
  InDir(const InDir&) = delete;
  InDir& operator=(const InDir&) = delete;
  ~InDir() { (void)!::chdir(saved_); }

 private:
  char saved_[PATH_MAX];
};

}  // namespace

// Byte 0 picks the working directory (D:\, D:\Sub\Deep, E:\Sub, or on no drive); the rest
// is the path.
void dos_path(const uint8_t* data, size_t size, const std::string& scratch) {
  if (size == 0) return;
  Dos dos(make_tree(scratch));
  static constexpr const char* cwds[] = {"/d", "/d/Sub/Deep", "/e/Sub", "/outside"};
  const InDir in(scratch + cwds[data[0] & 3]);
  const std::string_view path(reinterpret_cast<const char*>(data + 1), size - 1);

  const dos_detail::Location loc = dos_detail::locate(dos, path);
  // A part left empty names no host file (its name holds a character shown for one cp437
  // cannot show); a path with one never resolves.
  bool names_nothing = false;
  if (loc.status.ok())
    for (const std::string& part : loc.parts) {
      require(part.empty() || plain_name(part), "parts are plain names or none");
      names_nothing = names_nothing || part.empty();
    }
  for (PathUse use : {PathUse::existing, PathUse::directory, PathUse::create}) {
    check_resolution(dos, path, use, loc);
    if (names_nothing && !Dos::is_null_device(path))  // NUL is NUL in any directory
      require(!dos_detail::resolve_path(dos, path, use).status.ok(),
              "a name no host file has never resolves");
  }
  search(dos, path);
}

}  // namespace kr::fuzz
