// What every main() ends with when its start-up cannot work (no terminal, an unknown one,
// a bad drive map, too little memory): one line saying why, after the terminal has been
// given back.
#pragma once

#include <cstdio>
#include <exception>
#include <new>

namespace kr::programs {

template <class Run>
int guarded_main(const char* program, Run&& run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: not enough memory to start\n", program);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
  }
  return 1;
}

}  // namespace kr::programs
