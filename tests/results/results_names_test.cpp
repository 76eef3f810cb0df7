/*
 * Runs typed file names through with_extension(), then feeds the resulting .KRD name to
 * companion(), saved_as_name() and has_base_name(), so a wrong first step also fails the later
 * checks.
 */
#include <gtest/gtest.h>

#include "results/set_names.h"

namespace kr::app {
namespace {

TEST(SetNames, RulesLookAtTheFileNameAfterTheLastBackslashOnly) {
  struct Case {
    const char* typed;
    const char* krd;
    const char* hdr;
    const char* saved_as;
  } cases[] = {
      {"C:\\DIR\\RUN1", "C:\\DIR\\RUN1.KRD", "C:\\DIR\\RUN1.hdr", "RUN1.KRD"},
      {"C:\\DIR\\RUN1.XYZ", "C:\\DIR\\RUN1.KRD", "C:\\DIR\\RUN1.hdr", "RUN1.KRD"},
      {"C:\\V1.0\\RUN1", "C:\\V1.0\\RUN1.KRD", "C:\\V1.0\\RUN1.hdr", "RUN1.KRD"},
      {"C:\\home\\ann\\.kr\\RUN1", "C:\\home\\ann\\.kr\\RUN1.KRD", "C:\\home\\ann\\.kr\\RUN1.hdr",
       "RUN1.KRD"},
      {"C:RUN2.a.b", "C:RUN2.KRD", "C:RUN2.hdr", "RUN2.KRD"},
      {"C:/V1.0/RUN3", "C:/V1.0/RUN3.KRD", "C:/V1.0/RUN3.hdr", "RUN3.KRD"},  // "/" separates too
  };
  for (const Case& c : cases) {
    // With several dots in the file name, everything from the first one is replaced: "C:RUN2.a.b"
    // becomes "C:RUN2.KRD", while the dot in the folder "V1.0" stays.
    std::string krd = with_extension(c.typed, "KRD");
    EXPECT_EQ(krd, c.krd);
    EXPECT_EQ(companion(krd, "hdr"), c.hdr);
    EXPECT_EQ(saved_as_name(krd), c.saved_as);
    EXPECT_TRUE(has_base_name(krd));
  }
  EXPECT_FALSE(has_base_name(with_extension("C:\\DIR\\", "KRD")));  // the preset alone
  EXPECT_FALSE(has_base_name(".KRD"));
  // Names without a drive or folder follow the same rule.
  EXPECT_EQ(with_extension("FILE", "PRN"), "FILE.PRN");
  EXPECT_EQ(with_extension("FILE.TXT", "PRN"), "FILE.PRN");
}

}  // namespace
}  // namespace kr::app
