// The tester in a real pseudo-terminal, in a directory tree of its own:
//   work/  the tester's directory (W:\), from/ (F:\), to/ (T:\)
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/pty.h"
#include "tests/support/temp_dir.h"

namespace kr::test {

class TesterSession : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"work", "from", "to"}) dir.make_dir(d);
  }

  std::string drives() const {
    const std::string root = dir.path().string();
    return "KORVALEN_DRIVES=F=" + root + "/from;T=" + root + "/to;W=" + root + "/work";
  }
  // Starts the tester and waits for its main menu.
  void start(Pty& p) {
    p.start({KR_KRPROG}, (dir.path() / "work").string(), {drives()});
    ASSERT_TRUE(p.wait_for_text_at(24, 36, "Main Menu")) << p.dump();
  }
  void start() { start(pty); }

  // Presses keys by name, one after the other.
  void keys(std::initializer_list<const char*> names) {
    for (const char* n : names) pty.press(n);
  }
  // Opens main menu item n (1 File ... 5 Exit) from the top of the menu.
  void menu(int n) {
    keys({"Home"});
    for (int i = 1; i < n; ++i) pty.press("Down");
    pty.press("Enter");
  }
  // Chooses item n of the open Setup pull-down (1 Transfer From ... 10 Threshold).
  void setup_item(int n) {
    pty.press("Home");
    for (int i = 1; i < n; ++i) pty.press("Down");
    pty.press("Enter");
  }
  void enter_text(const std::string& text) {
    pty.type(text);
    pty.press("Enter");
  }
  bool wait_text(const std::string& t) { return pty.wait_for_text(t); }

  std::string read(const std::string& rel) const {
    std::ifstream in(dir.path() / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& rel) const { return std::filesystem::exists(dir.path() / rel); }

  TempDir dir;
  Pty pty;
};

}  // namespace kr::test
