#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/screen/keys.h"

namespace kr {
namespace {

// Everything decoded from bytes that arrive together and are then left alone.
std::vector<int> decode(std::string_view bytes, bool utf8 = true) {
  KeyDecoder d(25, utf8);
  d.feed(bytes, 0);
  d.tick(1000);
  std::vector<int> keys;
  while (auto k = d.next()) keys.push_back(*k);
  return keys;
}

struct Case {
  std::string bytes;
  std::vector<int> keys;
};

TEST(KeyDecoder, DecodesWhatTerminalsSendForEachKey) {
  using namespace key;
  const std::vector<Case> cases = {
      {"\x1b[A", {Up}},
      {"\x1bOB", {Down}},
      {"\x1b[C", {Right}},
      {"\x1bOD", {Left}},
      {"\x1b[1;5A", {Up}},
      {"\x1b[1;2D", {Left}},  // modifiers on arrows do not matter
      {"\x1b[H", {Home}},
      {"\x1b[1~", {Home}},
      {"\x1bOH", {Home}},
      {"\x1b[7~", {Home}},
      {"\x1b[F", {End}},
      {"\x1b[4~", {End}},
      {"\x1bOF", {End}},
      {"\x1b[8~", {End}},
      {"\x1b[2~", {Ins}},
      {"\x1b[3~", {Del}},
      {"\x1b[5~", {PgUp}},
      {"\x1b[6~", {PgDn}},
      {"\x1b[5;5~", {CtrlPgUp}},
      {"\x1b[6;5~", {CtrlPgDn}},
      {"\x1b[5;2~", {PgUp}},
      {"\x1bOP", {F1}},
      {"\x1bOQ", {F2}},
      {"\x1bOR", {F3}},
      {"\x1bOS", {F4}},
      {"\x1b[11~", {F1}},
      {"\x1b[12~", {F2}},
      {"\x1b[13~", {F3}},
      {"\x1b[14~", {F4}},
      {"\x1b[1;5P", {F1}},
      {"\x1b[[A", {F1}},
      {"\x1b[[E", {F5}},
      {"\x1b[15~", {F5}},
      {"\x1b[17~", {F6}},
      {"\x1b[18~", {F7}},
      {"\x1b[19~", {F8}},
      {"\x1b[20~", {F9}},
      {"\x1b[21~", {F10}},
      {"\x1bOk", {KeypadPlus}},
      {"\x1bOM", {Enter}},
      {"\x1bOp", {'0'}},
      {"\x1b[13;5u", {CtrlEnter}},
      {"\x1b[27;5;13~", {CtrlEnter}},
      {"\x1b[Z", {BackTab}},
      {"\r", {Enter}},
      {"\n", {Enter}},
      {"\t", {Tab}},
      {"\x7f", {Backspace}},
      {"\x08", {Backspace}},
      {"\x1b", {Esc}},
      {"\x1b\x1b", {Esc, Esc}},
      {"\x1b\r", {Esc, Enter}},
      {"\x01", {577}},
      {"\x13", {595}},
      {"\x1a", {ctrl('Z')}},
      {"\x03", {CtrlBreak}},
      {"\x1b[115;5u", {595}},
      {"\x1b[99;5u", {CtrlBreak}},
      {"\x1b[109;5u", {Enter}},
      {"\x1b[100;3u", {1092}},  // Alt-D spelled out
      {"\x1b"
       "d",
       {1092}},
      {"\x1b"
       "D",
       {1092}},
      {"\x1bO", {alt('O')}},
      {"a", {'a'}},
      {" ", {' '}},
      {"~", {'~'}},
      {"ab\x1b[Ac", {'a', 'b', Up, 'c'}},
      {"\xc3\xa9", {0x82}},
      {"\xc3\xbc", {0x81}},
      {"\xc2\xbd", {0xAB}},
      {"\xe2\x96\x91", {0xB0}},
      {"\x1b[5^", {CtrlPgUp}},  // rxvt's modifiers in the final byte
      {"\x1b[6@", {CtrlPgDn}},
      {"\x1b[5$x", {PgUp, 'x'}},
      {"\x1b[11^", {F1}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, DropsUnknownAndGarbledSequencesWhole) {
  const std::vector<Case> cases = {
      {"\x1b[99~x", {'x'}},                            // no such key
      {"\x1b[23~\x1b[24~", {}},                        // F11, F12: no code
      {"\x1b[?1;2cx", {'x'}},                          // a terminal's answer, not a key
      {"\x1b[<0;10;5Mx", {'x'}},                       // a mouse report
      {"\x1b[" + std::string(60, '1') + "~x", {'x'}},  // far too long
      {"\x1b[12\x01", {577}},                          // cut off by a control key, which counts
      {"\x1b[1;5\x1b[A", {key::Up}},                   // cut off by the next sequence
      {"\x1b"
       "1\x1b"
       "!",
       {}},  // Alt with keys that have no code
      {"\xe2\x82\xac"
       "a",
       {'a'}},               // the euro sign is not in the code page
      {"\xe2\x96\xba", {}},  // the pointer is a picture of a control code
      {"\xe2\x82(", {'('}},  // broken UTF-8
      {"\xed\xa0\x80", {}},  // a surrogate
      {std::string("\0\x1c\x1f", 3), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, EighthBitIsAltWhereItCannotBeUtf8) {
  EXPECT_EQ(decode("\xe4", false), std::vector<int>{1092});
  EXPECT_EQ(decode("\xc1", false), std::vector<int>{1089});
  EXPECT_EQ(decode("\xe4"), std::vector<int>{1092});  // a lead byte left alone
  EXPECT_EQ(decode("\xe4x"), (std::vector<int>{1092, 'x'}));
  EXPECT_EQ(decode("\xc3\xa4"), std::vector<int>{0x84});  // but UTF-8 stays a character
  EXPECT_EQ(decode("\xb1", false), std::vector<int>{});   // Alt-1
}

TEST(KeyDecoder, SequencesTheTerminalDefinesWinOverTheBuiltInOnes) {
  KeyDecoder d(25);
  d.define("\x1b[40~", key::CtrlPgUp);  // no built-in meaning
  d.define("\x1b[11~", key::F10);       // built in as F1
  d.define("\x1bOx", key::KeypadPlus);  // built in as the keypad's 8
  d.define("\x1b[[B", key::F6);         // built in as F2 (the Linux console)
  d.define("\x1b[12~", key::F3);
  d.define("\x1b[12~", key::F2);  // defined again: the later one counts
  d.define("\x1bx", key::F9);     // not a sequence the decoder keeps: ignored
  d.feed("\x1b[40~\x1b[11~\x1bOx\x1b[[B\x1b[12~\x1bx\x1b[13~", 0);
  std::vector<int> keys;
  while (auto k = d.next()) keys.push_back(*k);
  EXPECT_EQ(keys, (std::vector<int>{key::CtrlPgUp, key::F10, key::KeypadPlus, key::F6, key::F2,
                                    key::alt('X'), key::F3}));
}

TEST(KeyDecoder, LoneEscWaitsForItsDelay) {
  KeyDecoder d(25);
  d.feed("\x1b", 100);
  EXPECT_EQ(d.deadline(), 125);
  d.tick(124);
  EXPECT_FALSE(d.has_key());
  d.tick(125);
  EXPECT_EQ(d.next(), key::Esc);
  EXPECT_EQ(d.deadline(), std::nullopt);
}

TEST(KeyDecoder, SequenceBytesWithinTheDelayBelongTogether) {
  KeyDecoder d(25);
  d.feed("\x1b[", 0);
  d.feed("5;5", 20);
  d.feed("~", 40);  // the delay counts from the latest byte
  EXPECT_EQ(d.next(), key::CtrlPgUp);
  EXPECT_FALSE(d.has_key());
}

TEST(KeyDecoder, BytesAfterTheDelayAreKeysOfTheirOwn) {
  KeyDecoder d(25);
  d.feed("\x1b", 0);
  d.feed("d", 30);
  EXPECT_EQ(d.next(), key::Esc);
  EXPECT_EQ(d.next(), 'd');
  d.feed("\x1b[1;5", 100);
  d.tick(200);  // a sequence cut off gives nothing
  d.feed("x", 201);
  EXPECT_EQ(d.next(), 'x');
  EXPECT_FALSE(d.has_key());
}

TEST(KeyDecoder, EscDelayFollowsTheEnvironment) {
  EXPECT_EQ(esc_delay_ms(nullptr), 25);
  EXPECT_EQ(esc_delay_ms("100"), 100);
  for (const char* bad : {"", "abc", "0", "-5", "12x", "99999"})
    EXPECT_EQ(esc_delay_ms(bad), 25) << bad;
  KeyDecoder d(esc_delay_ms("100"));
  d.feed("\x1b", 0);
  d.feed("d", 60);
  EXPECT_EQ(d.next(), key::AltD);
}

TEST(KeyDecoder, ResetForgetsHeldBytesAndKeys) {
  KeyDecoder d(25);
  d.feed("ab\x1b[", 0);
  d.reset();
  d.feed("A", 1);
  EXPECT_EQ(d.next(), 'A');
  EXPECT_FALSE(d.has_key());
}

bool valid_key(int k) {
  if ((k >= 0x20 && k < 0x7F) || (k >= 0x80 && k <= 0xFF)) return true;
  if ((k >= key::Esc && k <= key::Del && k != 264) || k == key::CtrlEnter) return true;
  if (k == key::CtrlPgUp || k == key::CtrlPgDn || k == key::CtrlBreak) return true;
  if ((k >= key::ctrl('A') && k <= key::ctrl('Z')) || (k >= key::alt('A') && k <= key::alt('Z')))
    return true;
  return k >= key::F1 && k <= key::F10;
}

TEST(KeyDecoder, RandomBytesGiveOnlyValidKeys) {
  std::mt19937 gen(437);
  // Bytes weighted towards the ones sequences are made of, so that sequences get cut and mixed.
  const std::string common = "\x1b[O;~0123456789ABCDFHPSZuk\x03\r\xc3\xa9\xe2\x96";
  for (bool utf8 : {true, false}) {
    KeyDecoder d(25, utf8);
    int64_t now = 0;
    for (int i = 0; i < 20000; ++i) {
      std::string chunk;
      int n = static_cast<int>(gen() % 8) + 1;
      for (int j = 0; j < n; ++j)
        chunk.push_back(gen() % 2 ? common[gen() % common.size()] : static_cast<char>(gen() % 256));
      now += gen() % 40;
      d.feed(chunk, now);
      while (auto k = d.next()) ASSERT_TRUE(valid_key(*k)) << *k;
    }
    d.tick(now + 1000);
    while (auto k = d.next()) ASSERT_TRUE(valid_key(*k)) << *k;
    EXPECT_EQ(d.deadline(), std::nullopt);
  }
}

}  // namespace
}  // namespace kr
