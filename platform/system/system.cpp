#include "platform/system/system.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/terminal/terminal.h"

namespace kr {

namespace {
uint64_t mem_available() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      std::istringstream ls(line.substr(13));
      uint64_t kb = 0;
      ls >> kb;
      return kb * 1024;
    }
  }
  return UINT64_MAX;
}

uint64_t address_space_headroom() {
  rlimit lim{};
  if (getrlimit(RLIMIT_AS, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  std::ifstream in("/proc/self/statm");
  uint64_t pages = 0;
  in >> pages;
  uint64_t used = pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return lim.rlim_cur > used ? lim.rlim_cur - used : 0;
}

bool executable_file(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

uint64_t SystemMemory::free_bytes() {
  uint64_t a = mem_available(), b = address_space_headroom();
  uint64_t m = a < b ? a : b;
  return m == UINT64_MAX ? 0 : m;
}

SystemRandom::SystemRandom() : gen_(std::random_device{}()) {}

int SystemRandom::between(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

int ScriptedRandom::between(int lo, int hi) {
  int v = values_.empty() ? lo : values_[next_++ % values_.size()];
  return v < lo ? lo : v > hi ? hi : v;
}

std::string find_command(const std::string& name) {
  if (name.find('/') != std::string::npos) return executable_file(name) ? name : "";
  if (executable_file(name)) return "./" + name;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string p = (dir.empty() ? "." : dir) + "/" + name;
    if (executable_file(p)) return p;
  }
  return {};
}

int run_program(Terminal& term, const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  term.suspend();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = -1;
  if (pid > 0) {
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  }
  term.resume();
  return status;
}

}  // namespace kr
