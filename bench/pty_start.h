// Starts a program on a pseudo-terminal of 80 x 25 and takes its figures once it shows its
// first screen: the CPU time it used to get there and its peak resident memory. The
// terminal side either answers the questions a program asks about the terminal (device
// attributes, cell size) as a terminal emulator does, or stays silent as a terminal that
// does not know them; either way it reports the cursor position, as every terminal does.
// Keys may follow the first screen, each step waiting for a text of its own: the last
// step's figures are taken from its keys on.
#pragma once

#include <string>
#include <vector>

namespace kr::bench {

struct KeyStep {
  std::string keys;   // the bytes the terminal sends
  std::string shown;  // text whose appearance means the screen they ask for is drawn
};

struct StartRequest {
  std::vector<std::string> argv;  // argv[0] a path
  std::string cwd;
  std::string shown;  // text whose appearance means the first screen is drawn
  bool answer = true;
  std::vector<KeyStep> steps{};    // after the first screen, in order
  std::vector<std::string> env{};  // NAME=value added to the program's environment
};

struct Started {
  std::string failure;  // empty when measured
  double cpu_ms = 0;    // from the start of the process to its first screen, user and system
  double wall_ms = 0;   // from the start until the text appeared
  double peak_rss_mb = 0;
  int queries = 0;  // questions about the terminal it asked
  // From the last step's keys until its text appeared: wall time, and CPU time until the
  // screen was quiet.
  double step_wall_ms = 0, step_cpu_ms = 0;
};

// Runs the program until its screen is drawn and it has been quiet for a moment, then
// ends it with SIGKILL.
Started start_once(const StartRequest& r);

}  // namespace kr::bench
