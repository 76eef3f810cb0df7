// Runs nobody watches, under test: the text run's fixture with a terminal that is not
// attended, the lines a run writes kept in a string, and krprog's command line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "krprog/run_options.h"
#include "krprog/unattended_run.h"
#include "results/line_view.h"
#include "tests/support/run_fixture.h"

namespace kr::test {

class StringLines final : public app::LineOut {
 public:
  bool write(std::string_view s) override {
    text += s;
    return true;
  }
  std::string text;
};

class UnattendedTest : public RunTest {
 protected:
  // krprog --run with the arguments given, over the fixture's state; its exit status.
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "--run");
    const app::TesterCommand c = app::tester_command(args);
    EXPECT_EQ(c.error, "");
    term.set_attended(false);
    const int status = app::run_unattended(t(), c, lines, {});
    term.set_attended(true);
    return status;
  }
  std::vector<std::string> output_lines() const {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < lines.text.size()) {
      const size_t end = lines.text.find('\n', at);
      out.push_back(lines.text.substr(at, end - at));
      at = end == std::string::npos ? lines.text.size() : end + 1;
    }
    return out;
  }
  const std::vector<std::string>& told() const { return term.told(); }

  // Runs /usr/bin/python3 on a script with arguments; its stdout, and its exit status.
  static std::string python(const std::string& script, const std::vector<std::string>& args,
                            int* status) {
    std::string command = "/usr/bin/python3 -c '" + script + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    *status = ::pclose(p);
    return out;
  }

  StringLines lines;
};

}  // namespace kr::test
