// The files the programs keep, told by name: every name a program's variant gives its files
// is one, and the names a user gives a print are not.
#include "core/kept_files.h"

#include <gtest/gtest.h>

#include "core/variant.h"
#include "krload/krload_variant.h"
#include "platform/records/record_file.h"
#include "results/set_names.h"

namespace kr::app {
namespace {

TEST(KeptFiles, EveryFileOfBothProgramsIsKept) {
  for (const Variant* v : {&tester_variant(), &krload::krload_variant()}) {
    const RecordFile config(v->config_file, RecordFormat{"X", 1, std::nullopt, 1});
    for (const std::string& name :
         {std::string(v->config_file), config.memo_path(), std::string(v->lock_file)})
      EXPECT_EQ(kept_file(name), "A Working File Of Korvalen") << name;
  }
  for (const char* name : {"korvalen.dat", "korvalen.k01", "KRSETUP.DAT", "krsetup.dat",
                           "krconfig.bad", "krconfig.bad.2.mem", "krretr_c.mem", "}@1kb.llf",
                           "}@2048kb.llf", "}@other.llf", "}@493021.llf", "}@64kb.12",
                           "krstage.lst", ".kr4242-0.RUN1.KRD", ".kr7-12.was.korvalen.dat"})
    EXPECT_EQ(kept_file(name), "A Working File Of Korvalen") << name;
  for (const char* ext : {"KRD", "k01", "hdr", "mem"})
    EXPECT_EQ(kept_file(with_extension("RUN1", ext)), "A Results Set Of Korvalen") << ext;
}

TEST(KeptFiles, ThePrintsOwnNamesAreNot) {
  for (const char* name :
       {"graph.prn", "GRAPH.PCX", "krgraph.pcx", "korvalen.prn", "run1.ps", "out", "kr@1kb.llx",
        "notes.dat", "krd", ".hdr.txt", ".kr.prn", ".krx-1.a", ".kr12-.a"})
    EXPECT_EQ(kept_file(name), "") << name;
}

}  // namespace
}  // namespace kr::app
