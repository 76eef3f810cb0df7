// A locale whose decimal point is a comma (German), set with setlocale(LC_ALL) for as long
// as the object lives; the "C" locale is set again after it. An installed de_DE.UTF-8 is
// taken when there is one; otherwise it is compiled from the system's locale sources once
// for the whole build, into the build's test cache, found through LOCPATH.
#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace kr::test {

class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    const Made& m = made();
    why_not_ = m.why_not;
    if (!active()) return;
    if (!m.locpath.empty()) {
      const char* old = std::getenv("LOCPATH");
      if (old) old_locpath_ = old;
      ::setenv("LOCPATH", m.locpath.c_str(), 1);
      changed_locpath_ = true;
    }
    if (!set()) why_not_ = std::string(name) + " was made but setlocale did not take it";
  }
  ~CommaDecimalLocale() {
    std::setlocale(LC_ALL, "C");
    if (!changed_locpath_) return;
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
  struct Made {
    std::string locpath;  // empty: installed on the system
    std::string why_not;
  };

  static bool set() {
    return std::setlocale(LC_ALL, name) != nullptr &&
           std::string(std::localeconv()->decimal_point) == ",";
  }

  // Compiling a locale takes about a second, so it is done once for every test process of
  // the build: into a directory of this process's, then renamed into the cache whole.
  static const Made& made() {
    static const Made m = [] {
      Made r;
      const bool installed = set();
      std::setlocale(LC_ALL, "C");
      if (installed) return r;
      namespace fs = std::filesystem;
      const fs::path cache = fs::path(KR_TEST_CACHE) / "locale";
      const fs::path target = cache / name;
      r.locpath = cache.string();
      if (fs::exists(target / "LC_NUMERIC")) return r;
      std::error_code ec;
      fs::create_directories(cache, ec);
      const fs::path work = cache / ("making-" + std::to_string(::getpid()));
      fs::remove_all(work, ec);
      fs::create_directories(work, ec);
      // A test may have narrowed PATH to its own scripts; the system's places come after.
      const std::string cmd = "PATH=\"$PATH:/usr/bin:/bin\" localedef -i de_DE -f UTF-8 '" +
                              (work / name).string() + "' >/dev/null 2>&1";
      const int status = std::system(cmd.c_str());
      // localedef also reports mere warnings in its status; the compiled locale is the proof.
      if (fs::exists(work / name / "LC_NUMERIC")) {
        fs::rename(work / name, target, ec);  // another process may have been first
      }
      fs::remove_all(work, ec);
      if (!fs::exists(target / "LC_NUMERIC"))
        r.why_not = "no comma-decimal locale: " + std::string(name) +
                    " is not installed and localedef could not make it (status " +
                    std::to_string(status) + "; it needs the Debian package \"locales\")";
      return r;
    }();
    return m;
  }

  std::optional<std::string> old_locpath_;
  bool changed_locpath_ = false;
  std::string why_not_;
};

}  // namespace kr::test
