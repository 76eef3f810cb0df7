// The libFuzzer entry of one target, named by KR_FUZZ_TARGET when it is built.
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_targets.h"

namespace {

std::string make_scratch() {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kr-fuzz-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
  return tmpl;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string scratch = make_scratch();
  kr::fuzz::KR_FUZZ_TARGET(data, size, scratch);
  return 0;
}
