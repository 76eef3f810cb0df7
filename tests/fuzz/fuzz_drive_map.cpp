// Parses arbitrary text as KORVALEN_DRIVES: every letter it keeps is A-Z with an absolute
// root, the Dos services take the map as it is, and writing the map back out as entries
// reads the same map again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"
#include "tests/fuzz/fuzz_targets.h"

namespace kr::fuzz {

namespace {

std::string as_entries(const DriveMap& drives) {
  std::string out;
  for (const auto& [letter, root] : drives) out += std::string{letter, '='} + root + "/;";
  return out;
}

}  // namespace

void drive_map(const uint8_t* data, size_t size, const std::string&) {
  // The variable is a C string: it ends at the first NUL.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const DriveSetting setting = drives_from_env(text.c_str());
  const DriveMap& drives = setting.drives;
  require(drives.contains('C'), "C: is always mapped");
  for (const auto& [letter, root] : drives) {
    require(letter >= 'A' && letter <= 'Z', "letters are A-Z");
    require(!root.empty() && root.front() == '/', "roots are absolute");
    require(root == "/" || root.back() != '/', "roots have no trailing slash");
    require(root.find('\0') == std::string::npos, "roots hold no NUL");
  }
  const Dos dos(drives);
  require(dos.drives() == drives, "the Dos services keep every parsed entry");
  for (const auto& [letter, root] : drives) {
    const char lower = static_cast<char>(letter - 'A' + 'a');
    require(dos.drive_root(letter) == root && dos.drive_root(lower) == root,
            "a letter names its root in either case");
  }
  // Every root that was taken is an existing directory, so written back it reads the same.
  const DriveSetting again = drives_from_env(as_entries(drives).c_str());
  require(again.error.empty() && again.drives == drives,
          "the map written back as entries reads the same");
}

}  // namespace kr::fuzz
