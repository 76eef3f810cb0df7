// The files the programs keep, wherever they lie, told by their names alone: what a print
// or a picture to a file the user names must never replace.
#pragma once

#include <string>
#include <string_view>

namespace kr::app {

// Why a file of this name (no directory) is one the programs keep, as a print refuses it:
// "A Working File Of Korvalen" (the programs' working, settings and lock files, the copies
// set aside from damaged ones, load files and their copies at the locations),
// "A Results Set Of Korvalen" (the four files of a saved set, by extension), or "" when it
// is none of them. Case does not count, as in DOS names.
std::string kept_file(std::string_view file_name);

}  // namespace kr::app
