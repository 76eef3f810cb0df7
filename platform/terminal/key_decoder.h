// Turns the bytes a terminal sends into the system's key codes. It is a pure function of the
// bytes and the times they arrived, so that everything about key decoding can be tested by
// feeding bytes; the terminal backend only reads bytes and the clock.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kr {

// How long a lone Esc waits for the rest of a sequence: $ESCDELAY when it holds a sensible
// number of milliseconds, else 25.
int esc_delay_ms(const char* env_value);

class KeyDecoder {
 public:
  // utf8: the terminal sends characters as UTF-8 (otherwise a byte with the eighth bit set
  // is Alt with the key of the low seven bits).
  explicit KeyDecoder(int esc_delay_ms = 25, bool utf8 = true);

  // A sequence that the terminal's own description (terminfo) gives for a key. It wins over
  // the forms built in; only sequences that begin Esc [ or Esc O are taken.
  void define(std::string_view bytes, int key);

  // Bytes that arrived at now_ms (any monotonic milliseconds).
  void feed(std::string_view bytes, int64_t now_ms);
  // Time has passed without bytes: what has waited for its delay is settled (a lone Esc
  // becomes Esc, a cut-off sequence is dropped).
  void tick(int64_t now_ms);

  // The keys decoded so far, oldest first.
  std::optional<int> next();
  bool has_key() const { return !keys_.empty(); }
  // When tick() would settle the bytes held back; nothing when none are held.
  std::optional<int64_t> deadline() const;
  // Forgets held bytes and waiting keys.
  void reset();

 private:
  enum class State { ground, esc, csi, csi_bracket, ss3, utf8, skip };

  void byte(uint8_t b, int64_t now_ms);
  void ground(uint8_t b, int64_t now_ms);
  void eight_bit_alt(uint8_t b);
  void settle();
  // Back to ground with nothing held.
  void finish();
  // Abandons the held bytes and, if b cannot belong to them, decodes b afresh.
  void restart(uint8_t b, int64_t now_ms);
  void hold(State s, uint8_t b, int64_t now_ms);
  // Emits the key of a defined sequence that final completes; false when there is none.
  bool defined(uint8_t final);
  void end_csi(uint8_t final);
  void end_ss3(uint8_t final);
  void end_utf8();
  void modified(long code, long modifiers);
  void emit(int key) { keys_.push_back(key); }

  int delay_ms_;
  bool utf8_;
  State state_ = State::ground;
  std::string held_;
  int64_t held_at_ = 0;
  int utf8_left_ = 0;
  std::deque<int> keys_;
  std::vector<std::pair<std::string, int>> defined_;
};

}  // namespace kr
