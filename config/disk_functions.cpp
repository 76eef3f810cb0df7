/*
 * Turns a drive letter's code into free bytes, and steps through a directory one entry per call.
 * SETDIR fetches the first entry at once but leaves its outcome pending in DirSearch, so the first
 * NEXTDIR only reports it and later ones ask dos for more.
 */
#include "config/disk_functions.h"

namespace kr::app {

namespace {

constexpr size_t max_pattern = 128;

void deliver(const DirEntry& e, DirEntryBuffer& buffer) {
  buffer.attr = e.attr;
  buffer.time = e.time;
  buffer.date = e.date;
  buffer.size = e.size;
  buffer.name = e.name;
}

}  // namespace

uint64_t DISKSPACE(Dos& dos, int drive_code) {
  // 67 gives 259 % 256 = 3, drive C; lower-case 97 gives 33 and is refused with 0.
  const int drive = (drive_code + 192) % 256;  // A is 1, Z is 26
  if (drive < 1 || drive > 26) return 0;
  return dos.free_space(static_cast<char>('A' + drive - 1)).value_or(0);
}

void SETDIR(DirSearch& search, std::string_view pattern, DirEntryBuffer& buffer) {
  search.status = FileStatus::success();
  while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
  search.first_pending = true;
  search.saved_error = 0;
  search.started = false;
  // A refused pattern abandons the previous search too, and the first NEXTDIR
  // reports the refusal like any failed start.
  if (pattern.size() > max_pattern) {
    search.status = FileStatus::of(err::path_not_found);
    search.saved_error = search.status.code;
    return;
  }
  DirEntry first;
  search.status = search.dos.find_first(pattern, first);
  search.started = true;
  if (!search.status.ok()) {
    search.saved_error = search.status.code;
    return;
  }
  deliver(first, buffer);
}

void NEXTDIR(DirSearch& search, DirEntryBuffer& buffer) {
  search.status = FileStatus::success();
  if (search.first_pending) {
    search.first_pending = false;
    if (search.saved_error != 0) search.status = FileStatus::of(search.saved_error);
    return;
  }
  // After a refused pattern the first NEXTDIR reports path_not_found and later ones end here,
  // without asking dos.
  if (!search.started) {
    search.status = FileStatus::of(err::no_more_files);
    return;
  }
  // Read into a local entry, so a failed call leaves buffer untouched.
  DirEntry next;
  search.status = search.dos.find_next(next);
  if (search.status.ok()) deliver(next, buffer);
}

}  // namespace kr::app
