// A locale whose decimal point is a comma (German), set with setlocale(LC_ALL) for as long
// as the object lives; the "C" locale is set again after it. An installed de_DE.UTF-8 is
// taken when there is one; otherwise it is compiled from the system's locale sources into
// a directory of its own, found through LOCPATH.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace kr::test {

class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    if (set()) return;
    dir_ = std::make_unique<TempDir>();
    // A test may have narrowed PATH to its own scripts; the system's places come after.
    const std::string cmd = "PATH=\"$PATH:/usr/bin:/bin\" localedef -i de_DE -f UTF-8 '" +
                            dir_->file(name) + "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // localedef also reports mere warnings in its status; the compiled locale is the proof.
    if (!std::filesystem::exists(dir_->file(std::string(name) + "/LC_NUMERIC"))) {
      why_not_ = "no comma-decimal locale: " + std::string(name) +
                 " is not installed and localedef could not make it (status " +
                 std::to_string(status) + "; it needs the Debian package \"locales\")";
      return;
    }
    const char* old = std::getenv("LOCPATH");
    if (old) old_locpath_ = old;
    ::setenv("LOCPATH", dir_->path().c_str(), 1);
    if (!set()) why_not_ = std::string(name) + " was made but setlocale did not take it";
  }
  ~CommaDecimalLocale() {
    std::setlocale(LC_ALL, "C");
    if (!dir_) return;
    if (old_locpath_)
      ::setenv("LOCPATH", old_locpath_->c_str(), 1);
    else
      ::unsetenv("LOCPATH");
  }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  bool active() const { return why_not_.empty(); }
  const std::string& why_not() const { return why_not_; }

 private:
  static constexpr const char* name = "de_DE.UTF-8";
  static bool set() {
    return std::setlocale(LC_ALL, name) != nullptr &&
           std::string(std::localeconv()->decimal_point) == ",";
  }

  std::unique_ptr<TempDir> dir_;
  std::optional<std::string> old_locpath_;
  std::string why_not_;
};

}  // namespace kr::test
