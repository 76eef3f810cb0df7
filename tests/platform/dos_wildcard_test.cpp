/*
 * Runs wildcard_match over a table of patterns and names; a match has to cover the whole name.
 */
#include <gtest/gtest.h>

#include "platform/dos/dos.h"

namespace kr {
namespace {

TEST(DosWildcard, MatchesAsDosDoesIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    // A star may have to take more than the shortest piece: for *a*b on xxaxxbxb the second star
    // takes xxbx, since stopping at the first b would leave xb over.
    bool match;
  } cases[] = {
      {"*.*", "README", true},
      {"*.*", "run1.krd", true},
      {"*.*", ".profile", true},
      {"*.*", "a.b.c", true},
      {"*", "README", true},
      {"*.KRD", "set1.krd", true},
      {"*.KRD", "set1.krd.bak", false},
      {"*.krd", "KRD", false},
      {"A?C.*", "ABC", true},
      {"A?C.*", "abc.txt", true},
      {"A?C.*", "AC.txt", false},
      {"A?C.*", "ABBC.txt", false},
      {"}@*kb.llf", "}@64KB.LLF", true},
      {"RUN?.KRD", "run1.krd", true},
      {"RUN?.KRD", "run12.krd", false},
      {"*a*b", "xxaxxbxb", true},
      {"*a*b", "xxaxxbx", false},
      {"exact", "EXACT", true},
      {"exact", "exact1", false},
      {"", "x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

}  // namespace
}  // namespace kr
