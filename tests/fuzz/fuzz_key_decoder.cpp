// Feeds the key decoder arbitrary bytes in arbitrary chunks and pauses: it must never crash,
// give only key codes the system has, and hold nothing back once its delay has passed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/screen/keys.h"
#include "platform/terminal/key_decoder.h"
#include "tests/fuzz/fuzz_targets.h"

namespace kr::fuzz {

namespace {

bool valid_key(int k) {
  using namespace kr;
  if ((k >= 0x20 && k < 0x7F) || (k >= 0x80 && k <= 0xFF)) return true;
  if ((k >= key::Esc && k <= key::Del && k != 264) || k == key::CtrlEnter) return true;
  if (k == key::CtrlPgUp || k == key::CtrlPgDn || k == key::CtrlBreak) return true;
  if ((k >= key::ctrl('A') && k <= key::ctrl('Z')) || (k >= key::alt('A') && k <= key::alt('Z')))
    return true;
  return k >= key::F1 && k <= key::F10;
}

void drain(kr::KeyDecoder& d) {
  while (auto k = d.next())
    require(valid_key(*k), "the decoder gives only key codes the system has");
}

}  // namespace

// The first byte chooses the mode; then each chunk is a length byte (low 4 bits), a pause
// byte (tens of milliseconds in the high 4 bits of the same byte) and the bytes themselves.
void key_decoder(const uint8_t* data, size_t size, const std::string&) {
  if (size == 0) return;
  kr::KeyDecoder d(25, (data[0] & 1) != 0);
  if (data[0] & 2) d.define("\x1b[5^", kr::key::CtrlPgUp);
  int64_t now = 0;
  size_t i = 1;
  while (i < size) {
    const uint8_t control = data[i++];
    const size_t n = control & 0x0F;
    now += (control >> 4) * 10;
    const size_t take = n < size - i ? n : size - i;
    d.feed(std::string_view(reinterpret_cast<const char*>(data + i), take), now);
    i += take;
    drain(d);
  }
  d.tick(now + 1000);
  drain(d);
  require(!d.deadline(), "nothing is held back once the delay has passed");
}

}  // namespace kr::fuzz
