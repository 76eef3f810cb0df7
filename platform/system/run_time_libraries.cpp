#include "platform/system/run_time_libraries.h"

#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <link.h>

#include <cstring>
#include <filesystem>
#include <string_view>

namespace kr {

namespace {

// The file of a loaded library whose name begins with prefix ("libncursesw.so"), its
// links followed so that the name carries the full version; empty when none is loaded.
std::string loaded_file(std::string_view prefix) {
  struct Search {
    std::string_view prefix;
    std::string found;
  } search{prefix, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
        const size_t slash = path.rfind('/');
        const std::string_view base =
            slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (base.substr(0, s->prefix.size()) != s->prefix) return 0;
        std::error_code ec;
        const std::filesystem::path real = std::filesystem::canonical(std::string(path), ec);
        s->found = ec ? std::string(path) : real.string();
        return 1;
      },
      &search);
  return search.found;
}

// What a function of the loaded libraries returns, such as curses_version(); empty when
// no loaded library has it.
std::string said_by(const char* function) {
  using Text = const char* (*)();
  void* f = dlsym(RTLD_DEFAULT, function);
  if (f == nullptr) return {};
  const char* text = reinterpret_cast<Text>(f)();
  return text ? text : "";
}

std::string line(const std::string& name, const std::string& version, const std::string& file) {
  std::string s = name + ":";
  if (!version.empty()) s += " " + version + (file.empty() ? "" : ",");
  if (!file.empty()) s += " " + file;
  return s;
}

}  // namespace

std::vector<std::string> run_time_libraries() {
  std::vector<std::string> lines;
  const std::string curses = loaded_file("libncursesw.so");
  lines.push_back(curses.empty() ? "ncursesw: not loaded"
                                 : line("ncursesw", said_by("curses_version"), curses));
  if (const std::string tinfo = loaded_file("libtinfo.so"); !tinfo.empty())
    lines.push_back(line("tinfo", "", tinfo));
  lines.push_back(
      line("libc", std::string("glibc ") + gnu_get_libc_version(), loaded_file("libc.so")));
  // libcups is loaded only by a print to a queue: see whether it would be found, and let
  // it go again.
  if (void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    char origin[4096] = "";
    const bool located = dlinfo(cups, RTLD_DI_ORIGIN, origin) == 0;
    dlclose(cups);
    lines.push_back(line("libcups", "", located ? std::string(origin) + "/libcups.so.2" : "found") +
                    " (loaded when a print goes to a queue)");
  } else {
    lines.push_back("libcups: not found (printing to a queue needs libcups2)");
  }
  return lines;
}

}  // namespace kr
