// Gives a file a modification time of local wall-clock values, as DOS dates and times hold.
#pragma once

#include <sys/time.h>

#include <ctime>
#include <string>

namespace kr::test {

inline bool set_mtime(const std::string& path, int y, int mo, int d, int h, int mi, int s = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  const std::time_t when = std::mktime(&tm);
  const timeval tv[2] = {{when, 0}, {when, 0}};
  return ::utimes(path.c_str(), tv) == 0;
}

}  // namespace kr::test
