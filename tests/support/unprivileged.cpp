/*
 * Runs the body directly unless the effective user is root. For root it picks a user, checks the
 * path down to dir, changes the tree's owner, then forks; a step that cannot be done returns its
 * reason before the body runs. The child reports only through its exit status, which the parent
 * turns into a test failure, so variables the body changes stay unchanged in the parent.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>

namespace kr::test {
namespace {

struct User {
  std::string name;
  uid_t uid;
  gid_t gid;
};

std::optional<User> tests_user() {
  for (const char* name : {"kr-test", "nobody"})
    if (const passwd* p = ::getpwnam(name); p && p->pw_uid != 0)
      return User{name, p->pw_uid, p->pw_gid};
  return std::nullopt;
}

// The first directory above dir that the user cannot pass through, or nothing.
std::optional<std::filesystem::path> closed_above(const std::filesystem::path& dir) {
  // dir itself is not checked, as hand_over makes the user its owner.
  for (std::filesystem::path p = dir.parent_path(); !p.empty(); p = p.parent_path()) {
    struct stat st {};
    // Only the bit for others counts: mode 0750 is closed even to a member of the group.
    if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return p;
    // The root is its own parent, so without this the loop would not end.
    if (p == p.root_path()) break;
  }
  return std::nullopt;
}

bool hand_over(const std::filesystem::path& dir, const User& u) {
  // lchown changes a symbolic link itself, leaving its target's owner alone.
  if (::lchown(dir.c_str(), u.uid, u.gid) != 0) return false;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (::lchown(it->path().c_str(), u.uid, u.gid) != 0) return false;
  return !ec;
}

// In the child: root given up for good, then the body; its exit status says whether the
// test failed there (its messages are printed as they come).
[[noreturn]] void run_as(const User& u, const std::function<void()>& body) {
  // Groups go before the uid, since setgroups and setgid need the privilege setuid drops.
  if (::setgroups(0, nullptr) != 0 || ::setgid(u.gid) != 0 || ::setuid(u.uid) != 0 ||
      ::geteuid() == 0) {
    std::perror("giving up root");
    std::fflush(nullptr);
    ::_exit(2);
  }
  try {
    body();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "unexpected exception: " << e.what();
  } catch (...) {
    ADD_FAILURE() << "unexpected exception";
  }
  // _exit flushes no stdio buffers and skips the exit handlers copied from the parent.
  std::fflush(nullptr);
  ::_exit(::testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace

std::string where_permissions_bind(const std::filesystem::path& dir,
                                   const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return "";
  }
  const std::optional<User> u = tests_user();
  if (!u) return "root, and no user kr-test or nobody to run the part as";
  if (const auto closed = closed_above(dir))
    return "root, and " + closed->string() + " is closed to " + u->name;
  if (!hand_over(dir, *u)) return "root, and " + dir.string() + " could not be given to " + u->name;
  // Output still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return "root, and no child process to run the part as " + u->name;
  if (pid == 0) run_as(*u, body);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The status printed is the raw wait value: exit 1 shows as 256.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the part run as " << u->name << " failed (its messages stand above), status " << status;
  return "";
}

}  // namespace kr::test
