// The key codes every procedure tests. Printable keys give their character code.
#pragma once

#include <cctype>

namespace kr::key {

constexpr int Esc = 256, Enter = 257, Backspace = 258, Tab = 259, BackTab = 260, Home = 261,
              Up = 262, PgUp = 263, Left = 265, Right = 266, KeypadPlus = 267, End = 268,
              Down = 269, PgDn = 270, Ins = 271, Del = 272, CtrlEnter = 280, CtrlPgUp = 284,
              CtrlPgDn = 288;
constexpr int F1 = 2049, F2 = 2050, F3 = 2051, F4 = 2052, F5 = 2053, F6 = 2054, F7 = 2055,
              F8 = 2056, F9 = 2057, F10 = 2058;

constexpr int ctrl(char c) {
  return 512 + (c >= 'a' && c <= 'z' ? c - 32 : c);
}
constexpr int alt(char c) {
  return 1024 + (c >= 'a' && c <= 'z' ? c - 32 : c);
}
constexpr int fn(int n) {
  return 2048 + n;
}

constexpr int CtrlS = ctrl('S'), CtrlQ = ctrl('Q'), AltD = alt('D');

// Events the terminal reports through the key stream; they never reach a procedure as keys.
constexpr int CtrlBreak = 0x10000;  // Ctrl-C or Ctrl-Break: the stop box "Ctrl-Break"
constexpr int Hangup = 0x10001;     // SIGHUP or SIGTERM: the orderly exit

inline bool printable(int k) {
  return k >= 32 && k < 256 && k != 127;
}

}  // namespace kr::key
