// Free memory, random numbers and running another program: the system services the
// procedures use, each behind an interface a test can replace.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kr {

// What another program run in the foreground needs of the terminal it runs on: to be
// handed it in its normal state and to give it back (the terminal backends are one).
class Foreground {
 public:
  virtual void suspend() = 0;
  virtual void resume() = 0;

 protected:
  ~Foreground() = default;
};

class Memory {
 public:
  virtual ~Memory() = default;
  // Bytes the program could still allocate.
  virtual uint64_t free_bytes() = 0;
};

// The least of the system's available memory (MemAvailable) and the headroom under the
// process's address-space limit.
class SystemMemory final : public Memory {
 public:
  uint64_t free_bytes() override;
};

class FixedMemory final : public Memory {
 public:
  explicit FixedMemory(uint64_t bytes) : bytes_(bytes) {}
  uint64_t free_bytes() override { return bytes_; }
  void set(uint64_t bytes) { bytes_ = bytes; }

 private:
  uint64_t bytes_;
};

class Random {
 public:
  virtual ~Random() = default;
  // A whole number from lo to hi inclusive.
  virtual int between(int lo, int hi) = 0;
};

class SystemRandom final : public Random {
 public:
  SystemRandom();
  int between(int lo, int hi) override;

 private:
  std::mt19937 gen_;
};

// Returns the same numbers in turn, for tests.
class ScriptedRandom final : public Random {
 public:
  explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
  int between(int lo, int hi) override;

 private:
  std::vector<int> values_;
  size_t next_ = 0;
};

// Runs a program with its arguments (no shell parses them) and waits for it, with the
// terminal handed over for the time it runs. Returns its exit status, or -1 when it could
// not be started. A program name without "/" is looked up on PATH. It runs in a process
// group of its own; when the program is asked to end meanwhile (SIGTERM, SIGHUP), that
// group gets SIGTERM, and SIGKILL 5 seconds later if it has not ended, and the status is -1.
int run_program(Foreground& term, const std::vector<std::string>& argv);

// Where a command would be found: the current directory first, then PATH; empty if nowhere.
std::string find_command(const std::string& name);

}  // namespace kr
