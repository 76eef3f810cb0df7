// Text and file helpers that take paths and names apart.
#pragma once

#include <string>
#include <string_view>

namespace kr {
class Dos;
}

namespace kr::app {

// substring(text, start, length) with positions from 1: start 0 gives nothing, a
// negative start counts from the end, a start past the end is moved to the end, and a
// result shorter than length is blank-padded to it.
std::string substring(std::string_view text, int start, int length);
// Position (from 1) of the first occurrence of part in text; 0 when absent.
int find(std::string_view part, std::string_view text);

// A blank followed by text reversed (trailing blanks become leading ones), cut to 50.
std::string STRREV(std::string_view text);
// The text in front of the first separator; empty when there is none.
std::string LEFT_OF(std::string_view text, std::string_view sep);
// The text behind the first separator, blank-padded to the length of text. Without the
// separator, a one-character separator gives the whole text.
std::string RIGHT_OF(std::string_view text, std::string_view sep);
// 1 when the plain file cannot be opened, 0 when it can (it is closed again).
int OPENFAIL(const Dos& dos, std::string_view file_name);

// A DOS path to show in width columns: as it is when it fits, else its drive's root,
// "...\" and as much of its end as fits, whole names first ("N:\...\deep\dir").
std::string shortened_path(std::string_view path, size_t width);

// The name after the last "\" (or ":") of a DOS path, and the part up to it.
std::string file_part(std::string_view path);
std::string dir_part(std::string_view path);

}  // namespace kr::app
