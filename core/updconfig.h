// The one way the configuration record changes after it is created: a key word names the
// change, the record is read, changed as the program's update table says, written back at
// once, and the panel refreshed. The words are checked against the tester's table, which
// holds every word a procedure may use; another program's table holds fewer.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/tester.h"
#include "core/update_words.h"

namespace kr::app {

void UPDCONFIG(Tester& t, UpdateWord keyword, std::string_view value1 = {},
               std::string_view value2 = {});
// Numbers arrive as their decimal text.
void UPDCONFIG(Tester& t, UpdateWord keyword, int64_t value1, std::string_view value2 = {});

// Applies the change a program's update table gives a key word to a record (and the
// working copies it touches).
void apply_update(const Variant& v, SncRecord& r, Globals& g, UpdateWord keyword,
                  std::string_view value1, std::string_view value2);

// Discards every key waiting; never waits.
void CLRKEYS(Tester& t);

}  // namespace kr::app
