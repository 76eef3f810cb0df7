// Whether two DOS spellings name one directory (or file): compared by device and inode,
// so "C:\from\" and "c:\FROM" are the same place.
#pragma once

#include <string_view>

#include "platform/dos/dos.h"

namespace kr::app {

bool same_location(const Dos& dos, std::string_view a, std::string_view b);

}  // namespace kr::app
