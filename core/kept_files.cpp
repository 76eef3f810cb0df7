#include "core/kept_files.h"

#include <algorithm>
#include <array>

#include "platform/files/staged_files.h"
#include "platform/text/fixed_string.h"

namespace kr::app {
namespace {

// The working files of the three programs, and the staging names of a retrieve.
constexpr std::array<std::string_view, 14> working_names = {
    "korvalen.dat", "korvalen.k01", "korvalen.lck", "krconfig.dat", "krconfig.mem",
    "krsetup.dat",  "krload.dat",   "krload.mem",   "krload.lck",   "krretr_r.dat",
    "krretr_r.k01", "krretr_c.dat", "krretr_c.mem", "krstage.lst"};
// A damaged configuration or results file set aside: "krconfig.bad", "krconfig.bad.1.mem".
constexpr std::array<std::string_view, 3> set_aside_stems = {"korvalen.bad", "krconfig.bad",
                                                             "krload.bad"};
// Load files ("}@1kb.llf", krload's "}@123456.llf") and their Multi-File copies ("}@1kb.7")
// all begin so.
constexpr std::string_view load_prefix = "}@";
constexpr std::array<std::string_view, 2> working_extensions = {"llf", "lck"};
// A saved set: NAME.KRD with NAME.k01, NAME.hdr and NAME.mem.
constexpr std::array<std::string_view, 4> set_extensions = {"krd", "k01", "hdr", "mem"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view v) {
  return std::ranges::find(names, v) != names.end();
}

}  // namespace

std::string kept_file(std::string_view file_name) {
  const std::string name = lower_ascii(file_name);
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  bool working = listed(working_names, name) || name.starts_with(load_prefix) ||
                 listed(working_extensions, ext);
  for (std::string_view stem : set_aside_stems)
    working = working || name == stem || name.starts_with(std::string(stem) + ".");
  // A hidden file a save or a retrieve stages beside its name.
  working = working || files::is_staged_name(file_name);
  if (working) return "A Working File Of Korvalen";
  if (listed(set_extensions, ext)) return "A Results Set Of Korvalen";
  return {};
}

}  // namespace kr::app
