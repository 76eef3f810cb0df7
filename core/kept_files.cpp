#include "core/kept_files.h"

#include <algorithm>
#include <array>

#include "core/printer_settings.h"
#include "platform/files/staged_files.h"
#include "platform/records/record_header.h"
#include "platform/text/fixed_string.h"

namespace kr::app {
namespace {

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
  bool working = name == lower_ascii(krs_file_name) || name == staging_journal ||
                 name.starts_with(load_prefix) || listed(working_extensions, ext);
  // A hidden file a save or a retrieve stages beside its name.
  working = working || files::is_staged_name(file_name);
  for (const KeptRecordFile& f : kept_record_files) {
    working = working || name == f.data || name == records::companion_path(f.data, f.companion);
    // A damaged one set aside: "krconfig.bad", "krconfig.bad.1.mem".
    const std::string stem = records::companion_path(f.data, "bad");
    working = working || (f.set_aside && (name == stem || name.starts_with(stem + ".")));
  }
  if (working) return "A Working File Of Korvalen";
  if (listed(set_extensions, ext)) return "A Results Set Of Korvalen";
  return {};
}

}  // namespace kr::app
