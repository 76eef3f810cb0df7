#include "platform/terminal/key_decoder.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/screen/keys.h"
#include "platform/text/cp437.h"

namespace kr {

namespace {

constexpr size_t longest_sequence = 32;  // far beyond any key's; longer ones are skipped

bool letter(long c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool parameter_byte(uint8_t b) {
  return b >= 0x30 && b <= 0x3F;
}
bool intermediate_byte(uint8_t b) {
  return b >= 0x20 && b <= 0x2F;
}
bool final_byte(uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

// The numbers of a sequence's parameters ("5;5" gives 5 and 5; missing ones are 0; what
// follows ':' in a parameter is ignored). Nothing when the parameters carry a private marker
// or intermediate bytes: no key is sent that way.
std::optional<std::vector<long>> parameters(std::string_view text) {
  std::vector<long> out{0};
  bool sub = false;
  for (char c : text) {
    if (c == ';') {
      out.push_back(0);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9') {
      if (!sub && out.back() < 1'000'000) out.back() = out.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Lead bytes of UTF-8 and how many continuation bytes follow them.
int continuation_bytes(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

// Whether b may follow lead as its first continuation byte (no overlong forms, surrogates or
// code points past U+10FFFF).
bool first_continuation(uint8_t lead, uint8_t b) {
  if (lead == 0xE0) return b >= 0xA0 && b <= 0xBF;
  if (lead == 0xED) return b >= 0x80 && b <= 0x9F;
  if (lead == 0xF0) return b >= 0x90 && b <= 0xBF;
  if (lead == 0xF4) return b >= 0x80 && b <= 0x8F;
  return b >= 0x80 && b <= 0xBF;
}

// rxvt's Shift with a numbered key ends in '$', which is no final byte elsewhere: it ends a
// sequence of digits only.
bool rxvt_shift(std::string_view held, uint8_t b) {
  return b == '$' && held.size() > 2 &&
         held.find_first_not_of("0123456789", 2) == std::string_view::npos;
}

// The keys whose sequence ends in a letter, after CSI or SS3 alike.
int cursor_key(uint8_t final) {
  constexpr std::pair<char, int> keys[] = {
      {'A', key::Up},  {'B', key::Down}, {'C', key::Right}, {'D', key::Left}, {'H', key::Home},
      {'F', key::End}, {'P', key::F1},   {'Q', key::F2},    {'R', key::F3},   {'S', key::F4},
  };
  for (auto [f, k] : keys)
    if (f == final) return k;
  return 0;
}

}  // namespace

int esc_delay_ms(const char* env_value) {
  constexpr int standard = 25;
  if (env_value == nullptr || *env_value == '\0') return standard;
  const char* end = env_value + std::strlen(env_value);
  int ms = 0;
  auto [rest, error] = std::from_chars(env_value, end, ms);
  if (error != std::errc() || rest != end || ms < 1 || ms > 5000) return standard;
  return ms;
}

KeyDecoder::KeyDecoder(int esc_delay_ms, bool utf8) : delay_ms_(esc_delay_ms), utf8_(utf8) {}

void KeyDecoder::define(std::string_view bytes, int key) {
  if (bytes.size() < 3 || bytes[0] != '\x1b' || (bytes[1] != '[' && bytes[1] != 'O')) return;
  for (auto& [seq, k] : defined_)
    if (seq == bytes) {
      k = key;
      return;
    }
  defined_.emplace_back(bytes, key);
}

bool KeyDecoder::defined(uint8_t final) {
  for (const auto& [seq, k] : defined_) {
    if (seq.size() == held_.size() + 1 && seq.starts_with(held_) &&
        static_cast<uint8_t>(seq.back()) == final) {
      emit(k);
      return true;
    }
  }
  return false;
}

void KeyDecoder::feed(std::string_view bytes, int64_t now_ms) {
  tick(now_ms);
  for (char c : bytes) byte(static_cast<uint8_t>(c), now_ms);
}

void KeyDecoder::tick(int64_t now_ms) {
  if (state_ != State::ground && now_ms - held_at_ >= delay_ms_) settle();
}

std::optional<int> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  int k = keys_.front();
  keys_.pop_front();
  return k;
}

std::optional<int64_t> KeyDecoder::deadline() const {
  if (state_ == State::ground) return std::nullopt;
  return held_at_ + delay_ms_;
}

void KeyDecoder::reset() {
  finish();
  keys_.clear();
}

void KeyDecoder::hold(State s, uint8_t b, int64_t now_ms) {
  state_ = s;
  held_.push_back(static_cast<char>(b));
  held_at_ = now_ms;
}

void KeyDecoder::finish() {
  state_ = State::ground;
  held_.clear();
}

void KeyDecoder::restart(uint8_t b, int64_t now_ms) {
  finish();
  ground(b, now_ms);
}

void KeyDecoder::settle() {
  if (state_ == State::esc) emit(key::Esc);
  if (state_ == State::ss3 && held_.size() == 2) emit(key::alt('O'));  // Esc O, nothing after
  if (state_ == State::utf8 && held_.size() == 1) eight_bit_alt(static_cast<uint8_t>(held_[0]));
  finish();
}

void KeyDecoder::eight_bit_alt(uint8_t b) {
  int c = b & 0x7F;
  if (letter(c)) emit(key::alt(static_cast<char>(c)));
}

void KeyDecoder::ground(uint8_t b, int64_t now_ms) {
  if (b == 0x1B) return hold(State::esc, b, now_ms);
  if (b == 0x03) return emit(key::CtrlBreak);
  if (b == '\r' || b == '\n') return emit(key::Enter);
  if (b == '\t') return emit(key::Tab);
  if (b == 0x08 || b == 0x7F) return emit(key::Backspace);
  if (b >= 0x01 && b <= 0x1A) return emit(key::ctrl(static_cast<char>('@' + b)));
  if (b >= 0x20 && b < 0x7F) return emit(b);
  if (b < 0x80) return;  // NUL and the control codes past Ctrl-Z are no key
  int more = utf8_ ? continuation_bytes(b) : 0;
  if (more == 0) return eight_bit_alt(b);
  hold(State::utf8, b, now_ms);
  utf8_left_ = more;
}

void KeyDecoder::byte(uint8_t b, int64_t now_ms) {
  switch (state_) {
    case State::ground:
      return ground(b, now_ms);
    case State::esc:
      if (b == '[') return hold(State::csi, b, now_ms);
      if (b == 'O') return hold(State::ss3, b, now_ms);
      if (letter(b) || (b >= 0x20 && b < 0x7F)) {
        if (letter(b)) emit(key::alt(static_cast<char>(b)));
        return finish();  // Alt with a key that has no code gives nothing
      }
      emit(key::Esc);  // Esc, then a key of its own
      return restart(b, now_ms);
    case State::csi:
      if (b == '[' && held_.size() == 2) return hold(State::csi_bracket, b, now_ms);
      if (final_byte(b) || rxvt_shift(held_, b)) {
        if (!defined(b)) end_csi(b);
        return finish();
      }
      if (!parameter_byte(b) && !intermediate_byte(b)) return restart(b, now_ms);
      if (held_.size() >= longest_sequence) return hold(State::skip, b, now_ms);
      return hold(State::csi, b, now_ms);
    case State::csi_bracket:  // the Linux console's F1 to F5: Esc [ [ A to E
      if (defined(b)) return finish();
      if (b >= 'A' && b <= 'E') emit(key::fn(b - 'A' + 1));
      if (b < 0x20 || b >= 0x7F) return restart(b, now_ms);
      return finish();
    case State::ss3:
      if (final_byte(b)) {
        if (!defined(b)) end_ss3(b);
        return finish();
      }
      if (!parameter_byte(b)) return restart(b, now_ms);
      if (held_.size() >= longest_sequence) return hold(State::skip, b, now_ms);
      return hold(State::ss3, b, now_ms);
    case State::skip:
      if (final_byte(b)) return finish();
      if (!parameter_byte(b) && !intermediate_byte(b)) return restart(b, now_ms);
      held_at_ = now_ms;
      return;
    case State::utf8: {
      uint8_t lead = static_cast<uint8_t>(held_[0]);
      bool fits = held_.size() == 1 ? first_continuation(lead, b) : (b >= 0x80 && b <= 0xBF);
      if (!fits) {
        // A lone lead byte is Alt with a key; one followed by a wrong continuation is garbage.
        bool continuation = b >= 0x80 && b <= 0xBF;
        if (held_.size() == 1 && !continuation) eight_bit_alt(lead);
        return restart(b, now_ms);
      }
      hold(State::utf8, b, now_ms);
      if (--utf8_left_ == 0) {
        end_utf8();
        finish();
      }
      return;
    }
  }
}

void KeyDecoder::end_utf8() {
  auto lead = static_cast<uint8_t>(held_[0]);
  char32_t cp = lead & (held_.size() == 2 ? 0x1F : held_.size() == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < held_.size(); ++i)
    cp = (cp << 6) | (static_cast<uint8_t>(held_[i]) & 0x3F);
  std::optional<uint8_t> code = cp437::from_unicode(cp);
  if (code && *code >= 0x80) emit(*code);  // the code page's pictures of control codes are no keys
}

void KeyDecoder::end_csi(uint8_t final) {
  std::optional<std::vector<long>> p = parameters(std::string_view(held_).substr(2));
  if (!p) return;
  const std::vector<long>& n = *p;
  long modifiers = n.size() > 1 ? n[1] : 1;
  bool ctrl = modifiers >= 1 && ((modifiers - 1) & 4) != 0;
  if (final == 'u') return modified(n[0], modifiers);
  if (final == 'Z') return emit(key::BackTab);
  // rxvt ends a numbered key with its modifiers instead of '~': '$' Shift, '^' Ctrl, '@' both.
  if (final == '^' || final == '@') ctrl = true;
  if (final == '^' || final == '@' || final == '$') final = '~';
  if (final != '~') {
    if (int k = cursor_key(final)) emit(k);  // modifiers on these keys do not matter
    return;
  }
  if (n[0] == 27 && n.size() > 2) return modified(n[2], modifiers);  // xterm's modifyOtherKeys
  // The keys numbered CSI n ~, by n.
  constexpr int numbered[] = {
      0,        key::Home, key::Ins, key::Del, key::End, key::PgUp, key::PgDn, key::Home,
      key::End, 0,         0,        key::F1,  key::F2,  key::F3,   key::F4,   key::F5,
      0,        key::F6,   key::F7,  key::F8,  key::F9,  key::F10,
  };
  if (n[0] < 0 || n[0] >= static_cast<long>(std::size(numbered))) return;
  int k = numbered[n[0]];
  if (ctrl && k == key::PgUp) k = key::CtrlPgUp;
  if (ctrl && k == key::PgDn) k = key::CtrlPgDn;
  if (k) emit(k);
}

void KeyDecoder::end_ss3(uint8_t final) {
  if (int k = cursor_key(final)) return emit(k);
  if (final >= 'p' && final <= 'y') return emit('0' + (final - 'p'));
  // The rest of the application keypad: plus has a code of its own, the others give their
  // characters.
  constexpr std::pair<char, int> keypad[] = {
      {'k', key::KeypadPlus},
      {'M', key::Enter},
      {'j', '*'},
      {'m', '-'},
      {'o', '/'},
      {'l', ','},
      {'n', '.'},
      {'X', '='},
  };
  for (auto [f, k] : keypad)
    if (f == final) return emit(k);
}

// A key sent with its modifiers spelled out (CSI code;mods u, CSI 27;mods;code ~).
void KeyDecoder::modified(long code, long modifiers) {
  long m = modifiers >= 1 ? modifiers - 1 : 0;
  bool shift = (m & 1) != 0, alt = (m & 2) != 0, ctrl = (m & 4) != 0;
  if (code == '\r') return emit(ctrl ? key::CtrlEnter : key::Enter);
  if (code == '\t') return emit(shift ? key::BackTab : key::Tab);
  if (code == 0x1B) return emit(key::Esc);
  if (code == 0x08 || code == 0x7F) return emit(key::Backspace);
  if (letter(code)) {
    // Ctrl with a letter decodes as its control byte would: Ctrl-M is Enter, Ctrl-C Ctrl-Break.
    if (ctrl) return ground(static_cast<uint8_t>(code & 0x1F), held_at_);
    if (alt) return emit(key::alt(static_cast<char>(code)));
    return emit(static_cast<int>(code));
  }
  if (ctrl || alt) return;
  if (code >= 0x20 && code < 0x7F) return emit(static_cast<int>(code));
  if (code < 0x80 || code > 0x10FFFF) return;
  std::optional<uint8_t> c = cp437::from_unicode(static_cast<char32_t>(code));
  if (c && *c >= 0x80) emit(*c);
}

}  // namespace kr
