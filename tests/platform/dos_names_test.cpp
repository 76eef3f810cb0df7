// Names with letters beyond ASCII: typed and shown in code page 437, held by the host in
// UTF-8. é is 0x82 and ü is 0x81 in the code page.
#include <dirent.h>

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/dos/host_names.h"
#include "platform/text/utf8.h"
#include "tests/support/dos_temp_tree.h"

namespace kr {
namespace {

TEST(HostNames, MapBetweenCodePage437AndUtf8) {
  struct Case {
    std::string cp437, utf8;
  } cases[] = {
      {"Run1.KRD", "Run1.KRD"},
      {"\x82", "\xc3\xa9"},  // é
      {"\x81", "\xc3\xbc"},  // ü
      {"B\x81"
       "2",
       "B\xc3\xbc"
       "2"},
      {"\xc9\xcd\xbb", "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"},  // ╔═╗
      {"\xe1\xff", "\xc3\x9f\xc2\xa0"},                          // ß and the no-break space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_from_cp437(c.cp437), c.utf8) << c.cp437;
    const ShownName back = shown_name(c.utf8);
    EXPECT_EQ(back.text, c.cp437) << c.cp437;
    EXPECT_TRUE(back.exact) << c.cp437;
  }
}

TEST(HostNames, WhatTheCodePageCannotShowIsMarkedAndNotExact) {
  struct Case {
    const char* host;
    const char* shown;
  } cases[] = {
      {"\xe4\xb8\xad", "?"},                // U+4E2D
      {"x\xf0\x9f\x98\x80.KRD", "x?.KRD"},  // an emoji
      {"a\xff"
       "b",
       "a?b"},                // not UTF-8
      {"a\xc3", "a?"},        // a sequence cut short
      {"\xce\xb2", "?"},      // beta: the screen takes it for ß, but ß would name another file
      {"\xe2\x98\xba", "?"},  // the PC's picture of 0x01 is not a name's 0x01
      {"a?b", "a?b"},         // the mark itself could not be told from one put in
  };
  for (const Case& c : cases) {
    const ShownName s = shown_name(c.host);
    EXPECT_EQ(s.text, c.shown) << c.host;
    EXPECT_FALSE(s.exact) << c.host;
  }
}

TEST(HostNames, EveryCodeComesBackAsItself) {
  for (int code = 1; code < 256; ++code) {
    if (code == unshown_mark) continue;
    const std::string one(1, static_cast<char>(code));
    const ShownName back = shown_name(utf8_from_cp437(one));
    EXPECT_EQ(back.text, one) << code;
    EXPECT_TRUE(back.exact) << code;
  }
}

// The host names of a directory, byte for byte.
std::set<std::string> host_names(const std::string& dir) {
  std::set<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  while (const dirent* e = ::readdir(d))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
  ::closedir(d);
  return names;
}

class DosNames : public ::testing::Test {
 protected:
  test::TempTree t;
  Dos dos{{{'C', t.path("c")}}};
  void SetUp() override {
    t.dir("c/\xc3\xa9");  // é
    t.file("c/\xc3\xa9/Run.KRD", "r");
    t.dir("c/\xe4\xb8\xad");  // U+4E2D
    t.file("c/\xe4\xb8\xad/x.KRD", "x");
    t.file("c/a\xff.KRD", "not UTF-8");
    t.file("c/src", "12345");
  }
};

TEST_F(DosNames, AnExistingUtf8DirectoryIsResolvedAndEnteredAsTyped) {
  const Resolved dir = dos.resolve("C:\\\x82", PathUse::directory);
  ASSERT_TRUE(dir.status.ok()) << dir.status.text;
  EXPECT_EQ(dir.host, t.path("c/\xc3\xa9"));
  const Resolved file = dos.resolve("c:\\\x82\\run.krd", PathUse::existing);
  ASSERT_TRUE(file.status.ok()) << file.status.text;
  EXPECT_EQ(file.host, t.path("c/\xc3\xa9/Run.KRD"));

  test::CwdGuard cd(t.root());
  ASSERT_TRUE(dos.change_dir("C:\\\x82").ok());
  EXPECT_EQ(dos.current(), "C:\\\x82");
  EXPECT_EQ(dos.to_dos(t.path("c/\xc3\xa9/new.KRD")), "C:\\\x82\\new.KRD");
}

TEST_F(DosNames, ANewNameIsCreatedInUtf8) {
  ASSERT_TRUE(dos.copy_file("C:\\src",
                            "C:\\\x82\\B\x81"
                            "2")
                  .ok());
  EXPECT_EQ(host_names(t.path("c/\xc3\xa9")), (std::set<std::string>{"B\xc3\xbc"
                                                                     "2",
                                                                     "Run.KRD"}));
  EXPECT_EQ(t.read("c/\xc3\xa9/B\xc3\xbc"
                   "2"),
            "12345");
}

TEST_F(DosNames, SearchShowsNamesInTheCodePageAndMarksWhatItCannotShow) {
  using Found = std::set<std::pair<std::string, bool>>;  // name, and whether it is exact
  auto search = [this](const char* pattern) {
    Found found;
    DirEntry e;
    FileStatus s = dos.find_first(pattern, e);
    for (; s.ok(); s = dos.find_next(e)) found.insert({e.name, e.name_exact});
    EXPECT_EQ(s.code, err::no_more_files) << pattern;
    return found;
  };
  EXPECT_EQ(search("C:\\*.*"),
            (Found{{"\x82", true}, {"?", false}, {"a?.KRD", false}, {"src", true}}));
  // "?" in a pattern is one character, é among them, as the user sees the names.
  EXPECT_EQ(search("C:\\?"), (Found{{"\x82", true}, {"?", false}}));
}

// A name shown with the mark is never looked up: it would reach no file, or the wrong one
// (here a host file really named "?", and the one unshowable entry of its directory).
TEST_F(DosNames, APathHoldingTheMarkNeverResolves) {
  t.file("c/?", "a host file named ?");
  t.file("c/\xe4\xb8\xad/?.KRD", "y");
  const auto E = PathUse::existing, D = PathUse::directory, W = PathUse::create;
  struct Case {
    const char* path;
    PathUse use;
    int code;
  } cases[] = {
      {"C:\\?", D, err::path_not_found},      {"C:\\?", E, err::file_not_found},
      {"C:\\?", W, err::path_not_found},      {"C:\\?\\x.KRD", E, err::path_not_found},
      {"C:\\?\\new", W, err::path_not_found}, {"C:\\a?.KRD", E, err::file_not_found},
      {"C:\\a?.KRD", W, err::path_not_found},
  };
  for (const Case& c : cases) EXPECT_EQ(dos.resolve(c.path, c.use).status.code, c.code) << c.path;
  EXPECT_EQ(dos.copy_file("C:\\src", "C:\\?").code, err::path_not_found);
  EXPECT_EQ(dos.delete_file("C:\\?").code, err::path_not_found);
  EXPECT_EQ(t.read("c/?"), "a host file named ?");
  EXPECT_EQ(host_names(t.path("c/\xe4\xb8\xad")), (std::set<std::string>{"?.KRD", "x.KRD"}));
  test::CwdGuard cd(t.root());
  EXPECT_EQ(dos.change_dir("C:\\?").code, err::path_not_found);
}

TEST_F(DosNames, TheCurrentDirectoryShowsTheMarkForWhatTheCodePageLacks) {
  test::CwdGuard cd(t.path("c/\xe4\xb8\xad"));
  EXPECT_EQ(dos.current(), "C:\\?");
  EXPECT_EQ(dos.to_dos(t.path("c/\xe4\xb8\xad/x.KRD")), "C:\\?\\x.KRD");
  EXPECT_FALSE(dos.can_open(dos.to_dos(t.path("c/\xe4\xb8\xad/x.KRD"))));
}

}  // namespace
}  // namespace kr
