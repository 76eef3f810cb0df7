// Tells ctest when the share could not be built here: exit code 77 when every test was
// skipped and none failed, so the run shows "skipped", not a pass.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  const auto* u = ::testing::UnitTest::GetInstance();
  if (rc == 0 && u->skipped_test_count() > 0 && u->successful_test_count() == 0) return 77;
  return rc;
}
