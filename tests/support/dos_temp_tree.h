// Real temporary directory trees for the DOS service tests, and a guard that puts the
// working directory back.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/support/temp_dir.h"

namespace kr::test {

class TempTree {
 public:
  TempTree() : root_(dir_.path().string()) {}

  const std::string& root() const { return root_; }
  std::string path(const std::string& rel) const { return rel.empty() ? root_ : root_ + "/" + rel; }

  std::string dir(const std::string& rel) const {
    std::filesystem::create_directories(path(rel));
    return path(rel);
  }
  std::string file(const std::string& rel, const std::string& bytes) const {
    std::ofstream(path(rel), std::ios::binary | std::ios::trunc) << bytes;
    return path(rel);
  }
  std::string read(const std::string& rel) const {
    std::ifstream in(path(rel), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& rel) const {
    struct stat st {};
    return ::lstat(path(rel).c_str(), &st) == 0;
  }

 private:
  TempDir dir_;  // declared first: made before root_ is read, removed last
  std::string root_;
};

// Changes the working directory for one test and restores it afterwards.
class CwdGuard {
 public:
  explicit CwdGuard(const std::string& dir) {
    if (::getcwd(saved_, sizeof saved_) == nullptr || ::chdir(dir.c_str()) != 0)
      throw std::runtime_error("chdir failed: " + dir);
  }
  CwdGuard(const CwdGuard&) = delete;
  CwdGuard& operator=(const CwdGuard&) = delete;
  ~CwdGuard() { (void)!::chdir(saved_); }

 private:
  char saved_[PATH_MAX];
};

}  // namespace kr::test
