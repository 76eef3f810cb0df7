// Graph runs under test: the text run's fixture with the kit's calls traced, and the graph
// screen read back from the scripted terminal by rows and columns counted from 1.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "run/graph_run.h"
#include "tests/support/run_fixture.h"

namespace kr::test {

class GraphRunTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    t().kit.trace = &calls;
    t().kit.driver_loaded = true;
  }

  // The text the graph screen shows on a row, UTF-8, trailing blanks kept.
  std::string graph_row(int row) const {
    const gk::CellGrid& g = term.graph();
    std::string out;
    for (int c = 0; c < g.cols; ++c) append_utf8(out, g.at(row - 1, c).ch);
    return out;
  }
  // Row and column (from 1) where text stands on the graph screen; {0, 0} when nowhere.
  std::pair<int, int> graph_find(const std::string& text) const {
    const gk::CellGrid& g = term.graph();
    for (int r = 1; r <= g.rows; ++r) {
      const std::u32string row = decode_utf8(graph_row(r));
      const size_t at = row.find(decode_utf8(text));
      if (at != std::u32string::npos) return {r, static_cast<int>(at) + 1};
    }
    return {0, 0};
  }
  Attr graph_attr(int row, int col) const { return term.graph().at(row - 1, col - 1).attr; }

  // The calls starting with name, in order.
  std::vector<std::string> calls_of(const std::string& name) const {
    std::vector<std::string> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const std::string& c) { return c.rfind(name + "(", 0) == 0; });
    return out;
  }
  // Whether want stands in the trace in this order (other calls may come between).
  bool in_order(const std::vector<std::string>& want) const {
    auto at = calls.begin();
    for (const std::string& w : want) {
      at = std::find(at, calls.end(), w);
      if (at == calls.end()) return false;
      ++at;
    }
    return true;
  }

  std::vector<std::string> calls;
};

}  // namespace kr::test
