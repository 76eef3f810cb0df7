#include "krload/krload_cleanup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/load_file.h"
#include "platform/files/fd.h"
#include "platform/files/whole_io.h"
#include "platform/system/detached_work.h"
#include "run/prepare_run.h"
#include "run/targets.h"

namespace kr::app::krload {

namespace {

constexpr const char* load_file_action = "load file";
constexpr const char* from_copy_action = "load file copy";
// Removing files at a location waits this long at most: a share that stopped answering
// must not hold the program's start or end for ever.
constexpr std::chrono::seconds clean_limit{5};
// The Multi-File picker's largest count of names.
constexpr int most_names = 999;

// "}@", six digits from 100000 to 999999, ".llf": the names krload gives its load files.
bool is_krload_name(std::string_view name) {
  if (name.size() != 12 || !name.starts_with("}@") || !name.ends_with(".llf")) return false;
  const std::string_view digits = name.substr(2, 6);
  return digits[0] != '0' && std::all_of(digits.begin(), digits.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) != 0;
         });
}

bool is_krload_size(int64_t size) {
  return std::any_of(transfer_sizes.begin(), transfer_sizes.end(),
                     [&](const TransferSize& s) { return s.bytes == size; });
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A directory the clean-up removes from, opened once: every file is checked and removed
// through it, so a directory swapped for another meanwhile leads nowhere else.
class LitterDir {
 public:
  explicit LitterDir(const std::string& host)
      : fd_(files::open_fd(host, O_RDONLY | O_DIRECTORY | O_NONBLOCK)) {}
  bool valid() const { return fd_.valid(); }

  // Removes name when it holds a load file: a plain file (not a link to one) of this user,
  // of exactly the pattern's length, every byte of it the pattern's.
  void remove_if_load_file(const std::string& name, const std::string& pattern) const {
    const files::Fd fd(::openat(fd_.get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || st.st_size != static_cast<off_t>(pattern.size()))
      return;
    std::string bytes(pattern.size() + 1, '\0');  // one more: a file that grew is not one
    if (files::read_full(fd.get(), bytes.data(), bytes.size()) !=
            static_cast<int64_t>(pattern.size()) ||
        std::string_view(bytes).substr(0, pattern.size()) != pattern)
      return;
    // The name still stands for the file read.
    struct stat now {};
    if (::fstatat(fd_.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(st, now))
      return;
    ::unlinkat(fd_.get(), name.c_str(), 0);
  }

 private:
  files::Fd fd_;
};

// Removes each host path that holds a load file of size bytes, each directory opened once.
void remove_if_load_files(const std::vector<std::string>& hosts, int64_t size) {
  const std::string pattern = load_file_bytes(size);
  std::vector<std::pair<std::string, std::vector<std::string>>> by_dir;
  for (const std::string& host : hosts) {
    const size_t slash = host.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : host.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    if (name.empty()) continue;
    auto it =
        std::find_if(by_dir.begin(), by_dir.end(), [&](const auto& d) { return d.first == dir; });
    if (it == by_dir.end()) it = by_dir.insert(by_dir.end(), {dir, {}});
    it->second.push_back(name);
  }
  for (const auto& [dir, names] : by_dir) {
    const LitterDir d(dir);
    if (!d.valid()) continue;
    for (const std::string& name : names) d.remove_if_load_file(name, pattern);
  }
}

// The files a setup's runs make, as DOS paths: the load file's copy at the From location
// and, when with_to, its copies at the To location (one name, or the Multi-File names).
std::vector<std::string> copies_of(const SncRecord& c, bool with_to) {
  const int multi_files = c.FILL_CACHE == 1 ? std::min<int>(c.CACHE_HITS, most_names) : 0;
  return run_copies(c.A_DRVPATH.view(), c.B_DRVPATH.view(), c.FS_NAME.view(), with_to, multi_files);
}

// Removes the load file of size bytes at host_load (a host path) and its copies (DOS
// paths), each only when it holds a load file's bytes.
void remove_load_files(const Tester& t, const std::string& host_load,
                       std::vector<std::string> copies, int64_t size) {
  std::function<void()> work = [dos = t.p.dos, host_load, copies = std::move(copies), size] {
    std::vector<std::string> hosts;
    if (!host_load.empty()) hosts.push_back(host_load);
    for (const std::string& copy : copies) {
      const Resolved r = dos.resolve(copy, PathUse::create);
      if (r.status.ok() && !r.null_device) hosts.push_back(r.host);
    }
    remove_if_load_files(hosts, size);
  };
  try {
    run_within(work, clean_limit);
  } catch (const std::system_error&) {
    work();  // no thread to wait on: the files go all the same
  }
}

// The setup the program runs with names its own load file, or none yet.
bool names_load_file(const SncRecord& c) {
  return is_krload_name(c.FS_NAME.clipped()) && is_krload_size(c.FS_SIZE);
}

void remove_load_file(const Tester& t) {
  if (!names_load_file(t.SNC)) return;
  remove_load_files(t, working_file(t, std::string(t.SNC.FS_NAME.clipped())), {}, t.SNC.FS_SIZE);
}

void remove_from_copy(const Tester& t) {
  if (names_load_file(t.SNC)) remove_load_files(t, {}, copies_of(t.SNC, false), t.SNC.FS_SIZE);
}

// The setup in the krload.dat found at start-up, when that is krload's own: a plain file
// of this user (not a link), a record file of krload's record, the same file throughout.
std::optional<SncRecord> last_setup(const Tester& t) {
  const std::string& path = t.config.data_path();
  struct stat before {};
  if (::lstat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode) ||
      before.st_uid != ::geteuid())
    return std::nullopt;
  RecordFile file(path, t.config.format());
  std::optional<SncRecord> found;
  if (file.open() && file.records() >= 1 && file.get(1)) found = decode_snc(file);
  file.close();
  struct stat after {};
  if (::lstat(path.c_str(), &after) != 0 || !same_file(before, after)) return std::nullopt;
  return found;
}

}  // namespace

ExitGuard guard_load_file(Tester& t) {
  return ExitGuard(t.p.exits(), load_file_action, [&t] { remove_load_file(t); });
}

bool prepare_krload_run(Tester& t) {
  t.p.exits().add(from_copy_action, [&t] { remove_from_copy(t); });
  const bool ready = prepare_run(t);
  t.p.exits().remove(from_copy_action);
  return ready;
}

void clear_last_run(Tester& t) {
  const std::optional<SncRecord> last = last_setup(t);
  if (!last || !names_load_file(*last)) return;
  remove_load_files(t, working_file(t, std::string(last->FS_NAME.clipped())),
                    copies_of(*last, true), last->FS_SIZE);
}

}  // namespace kr::app::krload
