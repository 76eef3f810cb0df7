/*
 * Strings are escaped one byte at a time and numbers are formatted without the locale. Each
 * JsonObject overload turns its value into JSON text and passes it to member, which appends it to
 * the body. The body holds the opening brace from the start, and text() adds the closing one to a
 * copy, so an object can be read and then extended.
 */
#include "platform/text/json_text.h"

#include <charconv>
#include <cmath>

namespace kr {

std::string json_string(std::string_view utf8) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      // Bytes of 0x80 and up pass unchanged, so the output is valid UTF-8 only when the input was.
      out += ch;
    }
  }
  return out + "\"";
}

std::string json_number(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[64];
  // The shortest digits that read back as v, with "." whatever the locale.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string json_number(int64_t v) {
  return std::to_string(v);
}

JsonObject& JsonObject::member(std::string_view name, std::string_view json) {
  // A size of 1 means the body is still just "{", so the first member gets no comma.
  if (body_.size() > 1) body_ += ',';
  body_ += json_string(name);
  body_ += ':';
  body_ += json;
  return *this;
}

JsonObject& JsonObject::add(std::string_view name, std::string_view utf8_text) {
  return member(name, json_string(utf8_text));
}
JsonObject& JsonObject::add(std::string_view name, double v) {
  return member(name, json_number(v));
}
JsonObject& JsonObject::add(std::string_view name, int64_t v) {
  return member(name, json_number(v));
}
JsonObject& JsonObject::add(std::string_view name, bool v) {
  return member(name, v ? "true" : "false");
}
JsonObject& JsonObject::add_json(std::string_view name, std::string_view json) {
  return member(name, json);
}

}  // namespace kr
