// The DOS numbers of failed host calls: one table for every caller, read per operation.
// Errors real files cannot easily produce are read from the table; a missing file or
// directory is made by real calls on real directories.
#include "platform/files/dos_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

#include "platform/files/fd.h"
#include "tests/support/dos_temp_tree.h"

namespace kr::files {
namespace {

TEST(DosError, OneTableReadPerOperation) {
  struct Case {
    int errnum;
    Op op;
    int code;
  } cases[] = {
      {0, Op::write, err::ok},
      {EROFS, Op::write, err::access_denied},  // a read-only file system refuses, as documented
      {EMFILE, Op::open, err::too_many_open},
      {ENFILE, Op::create, err::too_many_open},
      {ENAMETOOLONG, Op::create, err::path_too_long},
      {ENAMETOOLONG, Op::enter, err::path_too_long},
      {EDQUOT, Op::write, err::disk_full},  // a quota is a full disk to the user
      {ENOSPC, Op::create, err::disk_full},
      {EFBIG, Op::write, err::disk_full},
      {EACCES, Op::open, err::access_denied},
      {EACCES, Op::enter, err::access_denied},
      {EISDIR, Op::create, err::access_denied},
      {EBADF, Op::write, err::access_denied},
      {ETXTBSY, Op::create, err::access_denied},  // a running program is not replaced
      {ENOTDIR, Op::open, err::path_not_found},
      {ELOOP, Op::create, err::path_not_found},
      // An error without a number of its own: a fault for a transfer, a refusal for a change.
      {EIO, Op::open, err::read_fault},
      {EIO, Op::read, err::read_fault},
      {EIO, Op::create, err::write_fault},
      {EIO, Op::write, err::write_fault},
      {EBUSY, Op::remove, err::access_denied},
      {EIO, Op::enter, err::access_denied},
  };
  for (const Case& c : cases) {
    const FileStatus s = dos_error(c.errnum, c.op, "/x");
    EXPECT_EQ(s.code, c.code) << c.errnum << " in " << static_cast<int>(c.op);
    EXPECT_EQ(s.text, error_text(c.code)) << c.errnum;
  }
}

// What a real call leaves in errno, and the operation it was.
struct Failure {
  int errnum;
  std::string path;
};
Failure failure_of(const std::string& path, const std::function<int(const char*)>& call) {
  errno = 0;
  const int rc = call(path.c_str());
  return {rc < 0 ? errno : 0, path};
}

TEST(DosError, MissingFileIs2AndMissingDirectoryIs3) {
  test::TempTree t;
  t.dir("dir");
  t.file("dir/plain", "x");
  const auto open_read = [](const char* p) { return Fd(::open(p, O_RDONLY)).valid() ? 0 : -1; };
  const auto create = [](const char* p) {
    return Fd(::open(p, O_WRONLY | O_CREAT, 0666)).valid() ? 0 : -1;
  };
  struct Case {
    std::string path;
    std::function<int(const char*)> call;
    Op op;
    int code;
  } cases[] = {
      {t.path("dir/none"), open_read, Op::open, err::file_not_found},
      {t.path("nodir/none"), open_read, Op::open, err::path_not_found},
      {t.path("nodir/deeper/none"), open_read, Op::open, err::path_not_found},
      {t.path("dir/plain/none"), open_read, Op::open, err::path_not_found},  // through a file
      {t.path("nodir/none"), create, Op::create, err::path_not_found},
      {t.path("dir/plain/none"), create, Op::create, err::path_not_found},
      {t.path("dir/none"), ::unlink, Op::remove, err::file_not_found},
      {t.path("nodir/none"), ::unlink, Op::remove, err::path_not_found},
      {t.path("nodir"), ::chdir, Op::enter, err::path_not_found},
      {t.path("dir/plain"), ::chdir, Op::enter, err::path_not_found},
  };
  for (const Case& c : cases) {
    const Failure f = failure_of(c.path, c.call);
    ASSERT_NE(f.errnum, 0) << c.path;
    const FileStatus s = dos_error(f.errnum, c.op, f.path);
    EXPECT_EQ(s.code, c.code) << c.path;
    EXPECT_EQ(s.text, error_text(c.code)) << c.path;
  }

  // A plain name lies in the working directory.
  test::CwdGuard here(t.path("dir"));
  const Failure f = failure_of("none", open_read);
  EXPECT_EQ(dos_code(f.errnum, Op::open, f.path), err::file_not_found);
}

}  // namespace
}  // namespace kr::files
