// Names as the program holds them, in code page 437 (as they are typed and shown), and as
// the Linux host holds them, in UTF-8. ASCII is the same in both.
#pragma once

#include <string>
#include <string_view>

namespace kr {

// What a shown name holds in place of a host character code page 437 has no code for (or
// of bytes that are not UTF-8). It is a wildcard, which DOS never takes in a file name, so
// a DOS name holding it names no host file: it is never looked up, entered or created.
constexpr char unshown_mark = '?';

// A host name as the program shows it.
struct ShownName {
  std::string text;   // cp437
  bool exact = true;  // false when text holds unshown_mark and cannot be typed back
};
ShownName shown_name(std::string_view host_name);

// Whether a DOS name (one component) can stand for a host name.
inline bool names_a_file(std::string_view dos_name) {
  return dos_name.find(unshown_mark) == std::string_view::npos;
}

}  // namespace kr
