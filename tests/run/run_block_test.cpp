// Both runs copy in the block size of the setup: counted in write calls of real copies
// between real directories, and told in the graph run's legend when it is not the default.
#include <fstream>
#include <string>

#include "core/updconfig.h"
#include "run/do_it.h"
#include "run/graph_run.h"
#include "tests/support/graph_run_fixture.h"

namespace kr::app {
namespace {

// The process's write calls so far (/proc/self/io); -1 when they cannot be read.
int64_t write_calls() {
  std::ifstream in("/proc/self/io");
  std::string name;
  int64_t value = 0;
  while (in >> name >> value)
    if (name == "syscw:") return value;
  return -1;
}

class RunBlocks : public test::GraphRunTest {
 protected:
  // The write calls of a run of two samples of 2,048,000 bytes in blocks of `block`, with
  // the real timed copy.
  int64_t run_writes(int32_t block, bool graph) {
    configure({.iterations = 2, .name = "}@2048kb.llf", .size = 2'048'000});
    t().copier = nullptr;
    t().g.cur_block_size = block;
    UPDCONFIG(t(), "memvars");
    end_key();
    const int64_t before = write_calls();
    graph ? G_DO_IT(t()) : DO_IT(t());
    const int64_t writes = write_calls() - before;
    EXPECT_EQ(records().size(), 2u);
    EXPECT_EQ(read("to/}@2048kb.llf").size(), 0u) << "the copy is removed at the end";
    return writes;
  }
};

TEST_F(RunBlocks, EachRunCopiesInTheBlocksOfTheSetup) {
  if (write_calls() < 0) GTEST_SKIP() << "no /proc/self/io";
  for (const bool graph : {false, true}) {
    run_writes(30'000, graph);  // the first run makes the files the others replace
    const int64_t default_writes = run_writes(30'000, graph);
    const int64_t mib_writes = run_writes(1'048'576, graph);
    const int64_t big_writes = run_writes(16'777'216, graph);
    // A sample of 2,048,000 bytes: 69 blocks of 30,000 bytes, 2 of 1 MiB, 1 of 16 MiB;
    // everything else the runs write is the same.
    EXPECT_EQ(default_writes - mib_writes, 2 * (69 - 2)) << graph;
    EXPECT_EQ(mib_writes - big_writes, 2 * (2 - 1)) << graph;
  }
}

TEST_F(RunBlocks, TheGraphRunsLegendTellsABlockSizeOtherThanTheDefault) {
  const struct {
    int32_t block;
    const char* size_line;
  } cases[] = {
      {30'000, "2048000 Bytes"},
      {1'048'576, "2048000 B, Block 1MiB"},
      {65'536, "2048000 B, Block 64KiB"},
      {100'000, "2048000 B, Block 100000B"},
  };
  for (const auto& c : cases) {
    configure({.iterations = 1, .name = "}@2048kb.llf", .size = 2'048'000});
    t().g.cur_block_size = c.block;
    UPDCONFIG(t(), "memvars");
    calls.clear();
    end_key();
    G_DO_IT(t());
    EXPECT_TRUE(in_order({"SAYSTRING(100, 121, 17, 0, 15, \"Size   :\")",
                          "SAYSTRING(260, 121, 17, 0, 11, \"" + std::string(c.size_line) + "\")"}))
        << c.block;
  }
}

}  // namespace
}  // namespace kr::app
