// The harness itself: a program starts where and with what the test says.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/pty.h"
#include "tests/support/temp_dir.h"

namespace kr::test {
namespace {

TEST(Harness, StartsInTheDirectoryWithTheEnvironmentGiven) {
  // Declared outside the block because the last check needs the path after TempDir is gone.
  std::filesystem::path where;
  {
    TempDir dir;
    where = std::filesystem::canonical(dir.path());
    dir.write_file("sub/f.txt", "from the file");
    Pty pty;
    // The final read keeps the shell alive until the screen has been checked; the Enter typed
    // below ends it with status 0.
    pty.start(
        {"/bin/sh", "-c", "pwd; echo \"$KORVALEN_DRIVES $TERM $LC_ALL\"; cat sub/f.txt; read x"},
        dir.path().string(), {"KORVALEN_DRIVES=N=/mnt/x"});
    ASSERT_TRUE(pty.wait_for_text("from the file")) << pty.dump();
    EXPECT_EQ(pty.text(1, 1, static_cast<int>(where.string().size())), where.string());
    // TERM and LC_ALL are not in the list given above, so this also pins what a program gets
    // unasked.
    EXPECT_EQ(pty.text(2, 1, 36), "N=/mnt/x xterm-256color C.UTF-8     ");
    pty.type("\r");
    EXPECT_EQ(pty.wait_exit(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(where));
}

}  // namespace
}  // namespace kr::test
