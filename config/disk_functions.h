// The tester's disk and directory functions: the free space of a drive (DISKSPACE) and a
// directory search that delivers one entry per call (SETDIR, NEXTDIR).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace kr::app {

// One directory entry: the fields of the DOS search record, but with the name at its
// full length and the size in 64 bits, as host names and files outgrow 13 characters
// and 32 bits. The name is not blank-padded.
struct DirEntryBuffer {
  uint8_t attr = 0;   // dosattr bits
  uint16_t time = 0;  // bits 11-15 hours, 5-10 minutes, 0-4 seconds / 2
  uint16_t date = 0;  // bits 9-15 years since 1980, 5-8 month, 0-4 day
  uint64_t size = 0;
  std::string name;
};

// The one directory search of the program. status is the error code and text of the
// last SETDIR or NEXTDIR, for the caller to take as the last operation's.
struct DirSearch {
  explicit DirSearch(Dos& d) : dos(d) {}
  Dos& dos;
  bool first_pending = false;
  int saved_error = 0;   // the code SETDIR's start of the search ended with
  bool started = false;  // a search is under way in dos
  FileStatus status;
};

// Free bytes of the drive whose upper-case letter has the character code drive_code
// (67 for C:); 0 for a drive that does not exist. 64 bits, where the 32-bit product
// of a 32-bit product would wrap beyond 2 GiB.
uint64_t DISKSPACE(Dos& dos, int drive_code);

// Starts a search for pattern ("C:\x\*.*", "*.*"; up to 128 characters, trailing
// blanks ignored) and puts its first entry in buffer.
void SETDIR(DirSearch& search, std::string_view pattern, DirEntryBuffer& buffer);
// Delivers the next entry: the first call delivers SETDIR's entry, or its error. At
// the end the code is 18 and buffer is left as it was.
void NEXTDIR(DirSearch& search, DirEntryBuffer& buffer);

}  // namespace kr::app
