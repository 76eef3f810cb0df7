#include "platform/terminal/terminal_answers.h"

namespace kr {

namespace {

bool answer_byte(char c) {
  return (c >= '0' && c <= '9') || c == ';';
}

// The length of an answer starting at bytes[0] (ESC [), its final byte in final; 0 when it
// is not an answer, npos when it is cut short.
size_t answer_length(std::string_view bytes, char& final) {
  if (bytes.size() < 2 || bytes[0] != '\x1b' || bytes[1] != '[') return 0;
  size_t i = 2;
  if (i < bytes.size() && bytes[i] == '?') ++i;
  while (i < bytes.size() && answer_byte(bytes[i])) ++i;
  if (i == bytes.size()) return std::string_view::npos;
  final = bytes[i];
  const bool da = bytes[2] == '?' && final == 'c';
  const bool other = bytes[2] != '?' && (final == 't' || final == 'R');
  return da || other ? i + 1 : 0;
}

}  // namespace

TerminalAnswers split_answers(std::string_view bytes) {
  TerminalAnswers out;
  size_t i = 0;
  while (i < bytes.size()) {
    char final = 0;
    const size_t n = answer_length(bytes.substr(i), final);
    if (n == std::string_view::npos) break;
    if (n == 0) {
      out.keys += bytes[i++];
      continue;
    }
    const std::string_view answer = bytes.substr(i, n);
    if (final == 'c')
      out.device_attributes = answer;
    else if (final == 'R')
      out.cursor_position = answer;
    else if (answer.substr(0, 4) == "\x1b[6;")
      out.cell_size = answer;
    i += n;
  }
  return out;
}

bool answers_complete(std::string_view bytes) {
  return !split_answers(bytes).cursor_position.empty();
}

}  // namespace kr
