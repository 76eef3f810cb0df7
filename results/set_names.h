// Names of results sets and export files. Every rule looks at the file name after the
// last "\" only, so a directory with a dot in its name (C:\V1.0\, a hidden C:\home\.kr\)
// is never mistaken for an extension.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kr::app {

// The longest name the name entries hold, and so the longest a set's file may have.
constexpr size_t name_limit = 200;

// The name with its extension made ext: appended after a "." when the file name has no
// dot, otherwise everything after the file name's first dot replaced.
std::string with_extension(std::string_view path, std::string_view ext);
// Whether the file name has something in front of its first dot.
bool has_base_name(std::string_view path);
// The companion file of a set: the path through the file name's first dot, then ext.
std::string companion(std::string_view path, std::string_view ext);
// Whether each of the four files of the set named path (data, key, configuration and
// memo) can be named in full within name_limit.
bool set_names_fit(std::string_view path);
// The name shown as "saved as": the file name alone, cut to the 42 characters it has.
std::string saved_as_name(std::string_view path);

}  // namespace kr::app
