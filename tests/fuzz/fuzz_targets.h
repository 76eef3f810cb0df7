// The fuzz targets' bodies, one input each. The libFuzzer programs call them, and so does
// the regression test, with the ordinary build, for every input kept under regressions/.
// A broken property throws, which the fuzzer treats as a crash (and keeps the input) and
// the test reports as a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kr::fuzz {

// scratch is an existing directory the target may keep files in, the same for every
// input of one run.
using Target = void (*)(const uint8_t* data, size_t size, const std::string& scratch);

void key_decoder(const uint8_t* data, size_t size, const std::string& scratch);
void record_open(const uint8_t* data, size_t size, const std::string& scratch);
void drive_map(const uint8_t* data, size_t size, const std::string& scratch);
void dos_path(const uint8_t* data, size_t size, const std::string& scratch);

inline void require(bool holds, const char* property) {
  if (!holds) throw std::logic_error(std::string("broken: ") + property);
}

}  // namespace kr::fuzz
