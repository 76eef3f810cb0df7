// A tester on a scripted terminal, a fake clock and a real temporary directory tree:
//   <tmp>/work  the program's directory and current directory (C:\work)
//   <tmp>/from  a From location (C:\from\)
//   <tmp>/to    a To location, also drive N: (N:\)
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/tester.h"
#include "core/variant.h"
#include "platform/clock/calendar.h"
#include "platform/terminal/scripted_terminal.h"
#include "results/save_as.h"
#include "tests/support/temp_dir.h"

namespace kr::test {

// Thrown by the exit list's terminator instead of ending the test process.
struct ProgramEnded {
  int status;
};

class TesterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp = std::make_unique<TempDir>();
    root = tmp->path().string();
    for (const char* d : {"work", "from", "to"}) std::filesystem::create_directory(root + "/" + d);
    old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(root + "/work");
    exits.set_terminator([](int s) { throw ProgramEnded{s}; });
    dos = std::make_unique<Dos>(DriveMap{{'C', root}, {'N', root + "/to"}});
    tester = std::make_unique<app::Tester>(app::Platform{con, *dos, mem, rng}, root + "/work",
                                           variant ? *variant : app::tester_variant());
    tester->save_as = app::SAVE_SELECT;  // as the tester's top sets it
  }
  void TearDown() override {
    tester.reset();
    std::filesystem::current_path(old_cwd);
    tmp.reset();
  }

  std::string path(const std::string& rel) const { return root + "/" + rel; }
  bool exists(const std::string& rel) const { return std::filesystem::exists(path(rel)); }
  std::string read(const std::string& rel) const {
    std::ifstream in(path(rel), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write(const std::string& rel, const std::string& bytes) const {
    std::ofstream(path(rel), std::ios::binary) << bytes;
  }
  const Screen& screen() const { return con.screen(); }
  std::string text(int row, int col, int len) const { return con.screen().text(row, col, len); }
  // What a row shows where one character (UTF-8) repeats n times, as text() reads it.
  static std::string repeated(std::string_view utf8, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += utf8;
    return s;
  }
  Attr attr_at(int row, int col) const { return con.screen().at(row, col).attr; }

  std::unique_ptr<TempDir> tmp;
  std::string root, old_cwd;
  FakeClock clock{day_number(2026, 12, 20), clock_value_of(10, 0)};
  ScriptedTerminal term{&clock};
  ExitList exits;
  Console con{term, clock, exits};
  FixedMemory mem{512ull << 20};
  ScriptedRandom rng{{0}};
  std::unique_ptr<Dos> dos;
  std::unique_ptr<app::Tester> tester;
  const app::Variant* variant = nullptr;  // the program the state serves; the tester if unset
  app::Tester& t() { return *tester; }
};

}  // namespace kr::test
