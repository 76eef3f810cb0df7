// The README's "first run, by keys", typed exactly as it stands, into the tester started
// as `make run` starts it. Each step of the list is read from README.md: a key in
// backticks is pressed, a backticked text after "type" is typed, and a text in bold must
// be on the screen before the keys after it go (the tester drops keys typed ahead of a
// question). The run must complete its samples, and Exit must end the program, leave no
// load file or copy, and reset the setup, as the README says.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/pty.h"
#include "tests/support/temp_dir.h"

namespace kr::test {
namespace {

namespace fs = std::filesystem;

struct Step {
  enum Kind { press, type, wait } kind;
  std::string text;
};

// The numbered items that follow the line naming the first run, up to the next paragraph.
std::vector<std::string> first_run_items(const std::string& readme) {
  std::istringstream in(readme);
  std::vector<std::string> items;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line.find("A first run, by keys") != std::string::npos;
      continue;
    }
    const size_t digits = line.find_first_not_of("0123456789");
    if (digits > 0 && digits != std::string::npos && line.compare(digits, 2, ". ") == 0) {
      items.push_back(line);
    } else if (!line.empty() && line[0] == ' ' && !items.empty()) {
      // A continued line reads as one blank, as Markdown joins it.
      items.back() += " " + line.substr(line.find_first_not_of(' '));
    } else if (!line.empty() && !items.empty()) {
      break;
    }
  }
  return items;
}

std::vector<Step> steps_of(const std::string& item) {
  std::vector<Step> steps;
  size_t at = 0;
  while (at < item.size()) {
    const size_t tick = item.find('`', at), bold = item.find("**", at);
    if (tick == std::string::npos && bold == std::string::npos) break;
    if (bold < tick) {
      const size_t end = item.find("**", bold + 2);
      if (end == std::string::npos) break;
      steps.push_back({Step::wait, item.substr(bold + 2, end - bold - 2)});
      at = end + 2;
    } else {
      const size_t end = item.find('`', tick + 1);
      if (end == std::string::npos) break;
      const bool typed = tick >= 5 && item.compare(tick - 5, 5, "type ") == 0;
      steps.push_back({typed ? Step::type : Step::press, item.substr(tick + 1, end - tick - 1)});
      at = end + 1;
    }
  }
  return steps;
}

bool is_key_name(const std::string& k) {
  static const char* const names[] = {"Esc",  "Enter", "Tab",  "Space", "Backspace", "Up",  "Down",
                                      "Left", "Right", "Home", "End",   "PgUp",      "PgDn"};
  if (k.size() == 1) return std::isalnum(static_cast<unsigned char>(k[0])) != 0;
  return std::find(std::begin(names), std::end(names), k) != std::end(names);
}

TEST(ReadmeFirstRun, TheKeysAsTheReadmeGivesThemMakeARunAndExitResetsTheSetup) {
  std::ifstream in(KR_README);
  std::stringstream readme;
  readme << in.rdbuf();
  const std::vector<std::string> items = first_run_items(readme.str());
  ASSERT_GE(items.size(), 5u) << "no first run in " << KR_README;

  TempDir dir;
  const std::string scratch = (dir.path() / "scratch").string();
  Pty pty;
  pty.start({"/bin/bash", KR_RUN_TESTER, KR_KRPROG, scratch}, dir.path().string(),
            {"-KORVALEN_DRIVES"});
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  int keys = 0;
  for (const std::string& item : items) {
    for (const Step& s : steps_of(item)) {
      if (s.kind == Step::wait) {
        ASSERT_TRUE(pty.wait_for_text(s.text, 60000))
            << "the README's \"" << s.text << "\" is not on the screen at\n  " << item << "\n"
            << pty.dump();
      } else if (s.kind == Step::type) {
        pty.type(s.text);
        ++keys;
      } else {
        ASSERT_TRUE(is_key_name(s.text)) << "`" << s.text << "` is no key, in\n  " << item;
        if (s.text.size() == 1)
          pty.type(s.text);
        else
          pty.press(s.text);
        ++keys;
      }
    }
  }
  EXPECT_GT(keys, 10);
  EXPECT_EQ(pty.wait_exit(30000), 0) << pty.dump();

  // Exit removed the load file, the run its copies.
  EXPECT_TRUE(fs::is_empty(scratch + "/from")) << fs::directory_iterator(scratch + "/from")->path();
  EXPECT_TRUE(fs::is_empty(scratch + "/to"));
  // The setup is reset: the next start shows no From location.
  Pty again;
  again.start({"/bin/bash", KR_RUN_TESTER, KR_KRPROG, scratch}, dir.path().string(),
              {"-KORVALEN_DRIVES"});
  ASSERT_TRUE(again.wait_for_text_at(24, 36, "Main Menu")) << again.dump();
  EXPECT_FALSE(again.contains("F:\\")) << again.dump();
  again.press("Esc");
}

}  // namespace
}  // namespace kr::test
