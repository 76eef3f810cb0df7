// The directory picker: walk the directory tree and choose a results set's data file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/tester.h"

namespace kr::app {

struct ListEntry {
  std::string name;       // file name before its first dot; "\name" for a directory
  std::string extension;  // what follows the file name's first dot; blank for directories
  uint64_t size = 0;
  uint16_t date = 0, time = 0;
  uint8_t attributes = 0;
  std::string type;  // "<SUB DIR>", "<PRE DIR>", or blank for a file
};

// The entries of the current directory as the picker lists them: the parent first, then
// the subdirectories, then the results-set data files, each in the order found.
std::vector<ListEntry> read_directory(Tester& t);
// One list row as shown from window column 3.
std::string list_row(const ListEntry& e);

struct ScrollState {
  int64_t top = 1;
  int64_t target = 0;
  int cursor_row = 1;
  int rows = 10;
  int64_t count = 0;
};
// Moves the list's top and cursor row for a key.
void SCROLLIT(ScrollState& s, int key);

// Sorts by name, extension, size, date or time (1 to 5); directories stay in front.
void sort_entries(std::vector<ListEntry>& list, int by);

// The directory picker that Retrieve and Save As open on F5: sets name to the chosen
// file's full DOS name; Esc leaves it unchanged.
void GETDIRECT(Tester& t, std::string& name);

}  // namespace kr::app
