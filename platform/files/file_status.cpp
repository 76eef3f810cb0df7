/*
 * Maps an error number to its short text by a linear search of a fixed table, which FileStatus::of
 * uses to fill in its text.
 */
#include "platform/files/file_status.h"

#include <array>
#include <utility>

namespace kr {

std::string_view error_text(int code) {
  // Static, and made of literals, so the returned view stays valid after the call.
  static constexpr std::array<std::pair<int, std::string_view>, 19> texts = {{
      {0, ""},
      {2, "File Not Found"},
      {3, "Path Not Found"},
      {4, "Too Many Open Files"},
      {5, "Access Denied"},
      {6, "Invalid File Handle"},
      {8, "Insufficient Memory"},
      {15, "Invalid Drive"},
      {18, "NO MORE FILES"},
      {19, "Disk Write Protected"},
      {21, "Drive Not Ready"},
      {29, "Write Fault"},
      {30, "Read Fault"},
      {33, "Record Not Available"},
      {36, "Invalid Data File"},
      {39, "Disk Full"},
      {46, "Invalid Key File"},
      {52, "Files In Use"},
      {206, "Path Too Long"},
  }};
  for (const auto& [c, t] : texts)
    if (c == code) return t;
  // A number outside the table, such as 7, still gets a text.
  return "File Error";
}

}  // namespace kr
