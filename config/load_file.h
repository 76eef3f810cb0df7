// The load file: the file of known size whose copying is timed. Its names, sizes, content,
// and CREATEFILE, which writes it into the current directory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/tester.h"

namespace kr::app {

struct TransferSize {
  const char* item;  // text in the Transfer Size list
  int32_t bytes;
  const char* name;
};
inline constexpr std::array<TransferSize, 12> transfer_sizes = {{
    {"   1 Kb ", 1024, "}@1kb.llf"},
    {"   2 Kb ", 2048, "}@2kb.llf"},
    {"   4 Kb ", 4096, "}@4kb.llf"},
    {"   8 Kb ", 8192, "}@8kb.llf"},
    {"  16 Kb ", 16384, "}@16kb.llf"},
    {"  32 Kb ", 32768, "}@32kb.llf"},
    {"  64 Kb ", 65536, "}@64kb.llf"},
    {" 128 Kb ", 131072, "}@128kb.llf"},
    {" 256 Kb ", 262144, "}@256kb.llf"},
    {" 512 Kb ", 524288, "}@512kb.llf"},
    {"1024 Kb ", 1024000, "}@1024kb.llf"},
    {"2048 Kb ", 2048000, "}@2048kb.llf"},
}};
inline constexpr const char* other_load_name = "}@other.llf";

// Whether a name is one of the program's own load files (the only files it deletes by
// the configured name): a plain name beginning with "}@".
bool is_load_file_name(std::string_view name);

// The first n bytes of a load file: 256-byte blocks of "KORVALEN" repeated, then "@" bytes.
std::string load_file_bytes(int64_t size);

// Deletes a load file by its exact name in the current directory; a name that is not a
// load file's is left alone, and a missing file is no error.
void delete_load_file(std::string_view name);

// Whether free space (nothing when it could not be measured) is too little for a load
// file of size bytes: it must exceed the size by more than 256,000 bytes.
bool work_space_short(std::optional<uint64_t> free_bytes, int64_t size);

// A load file name of random digits: "}@" and a number from 100000 to 999999, ".llf".
std::string random_load_name(Random& rng);

// Deletes the previous load file, writes the new one in the current directory and records
// its size and name in the configuration ("createfile"). The name is the caller's, or a
// random one where the program's variant names its load files so; the room for it is
// checked where the variant checks free space. Every size is written whole, the part past
// the last 256-byte block too, so the file is as long as the size its rates count.
void CREATEFILE(Tester& t, int64_t size, std::string_view name);

// Makes sure the configured load file exists in the current directory (and has its size).
void EXIST_LOC(Tester& t);

}  // namespace kr::app
