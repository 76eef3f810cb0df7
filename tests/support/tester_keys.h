// The keys that set up and start a graph run in the tester running in a Pty: From, To, the
// size, the samples, then Run, Graph.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pty.h"

namespace kr::test {

struct TesterKeys {
  Pty& pty;

  // Main menu item n (1 File ... 5 Exit), from the top of the menu.
  void menu(int n) {
    pty.press("Home");
    for (int i = 1; i < n; ++i) pty.press("Down");
    pty.press("Enter");
  }
  // Item n of the open Setup pull-down.
  void setup_item(int n) {
    pty.press("Home");
    for (int i = 1; i < n; ++i) pty.press("Down");
    pty.press("Enter");
  }
  void type_into(int item, const std::string& text, const std::string& label) {
    setup_item(item);
    ASSERT_TRUE(pty.wait_for_text(label)) << pty.dump();
    pty.type(text);
    pty.press("Enter");
    ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
  }
  // From and To, the largest load file (2048 Kb), the samples and the Frequency list's item
  // (1 Continuous; another a Non-Variable interval); back in the main menu.
  void graph_setup(const std::string& from, const std::string& to, const std::string& samples,
                   int frequency = 1) {
    menu(2);
    ASSERT_TRUE(pty.wait_for_text_at(7, 23, " Transfer From  ")) << pty.dump();
    type_into(1, from, "Transfer From:");
    type_into(2, to, "Transfer To:");
    setup_item(3);
    pty.press("End");  // "-Other-"
    pty.press("Up");
    pty.press("Enter");
    ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
    type_into(4, samples, "Number of Samples:");
    if (frequency > 1) {
      setup_item(5);
      pty.press("Home");
      for (int i = 1; i < frequency; ++i) pty.press("Down");
      pty.press("Enter");
      ASSERT_TRUE(pty.wait_for_text(" Non-Variable ")) << pty.dump();
      pty.press("Down");
      pty.press("Enter");
      ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
    }
    pty.press("Esc");
    ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  }
  void run_graph() {
    menu(3);
    ASSERT_TRUE(pty.wait_for_text_at(10, 22, " Graph ")) << pty.dump();
    pty.press("Down");
    pty.press("Enter");
  }
  // The sample number the graph's legend shows; 0 before the first.
  int sample_shown() const {
    for (int r = 1; r <= pty.rows(); ++r) {
      const std::string row = pty.text(r);
      const size_t at = row.find("Sample :");
      if (at != std::string::npos) return std::atoi(row.c_str() + at + 8);
    }
    return 0;
  }
};

}  // namespace kr::test
