// The DOS numbers of failed host calls that real files cannot easily produce (a missing file
// or directory is tested through real ones): one table for every caller, read per operation.
#include "platform/records/os_error.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace kr::records {
namespace {

TEST(OsError, OneTableReadPerOperation) {
  struct Case {
    int errnum;
    Io io;
    int code;
  } cases[] = {
      {EROFS, Io::write, err::access_denied},  // a read-only file system refuses, as documented
      {EMFILE, Io::open, err::too_many_open}, {ENAMETOOLONG, Io::create, err::path_too_long},
      {EDQUOT, Io::write, err::disk_full},  // a quota is a full disk to the user
      {EIO, Io::read, err::read_fault},       {EIO, Io::write, err::write_fault},
  };
  for (const Case& c : cases) {
    const FileStatus s = os_status(c.errnum, "/x", c.io);
    EXPECT_EQ(s.code, c.code) << c.errnum;
    EXPECT_EQ(s.text, error_text(c.code)) << c.errnum;
  }
  // The DOS services say what a missing name and an error without a number mean to them.
  EXPECT_EQ(dos_number(ENOENT, err::file_not_found, err::access_denied), err::file_not_found);
  EXPECT_EQ(dos_number(EBUSY, err::file_not_found, err::access_denied), err::access_denied);
}

}  // namespace
}  // namespace kr::records
