// Pieces of JSON text for the lines a run writes for other programs: strings escaped as
// JSON requires, numbers in the shortest form that reads back as the same double, never
// in the user's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

// A UTF-8 text as a JSON string, quotes included.
std::string json_string(std::string_view utf8);
// A number that reads back as exactly v; a value that is no number is null.
std::string json_number(double v);
std::string json_number(int64_t v);

// Builds one JSON object, member by member: {"a":1,"b":"x"}.
class JsonObject {
 public:
  JsonObject& add(std::string_view name, std::string_view utf8_text);
  JsonObject& add(std::string_view name, const char* utf8_text) {
    return add(name, std::string_view(utf8_text));
  }
  JsonObject& add(std::string_view name, double v);
  JsonObject& add(std::string_view name, int64_t v);
  JsonObject& add(std::string_view name, int32_t v) { return add(name, int64_t{v}); }
  JsonObject& add(std::string_view name, bool v);
  // A member whose value is already JSON text (an object built before).
  JsonObject& add_json(std::string_view name, std::string_view json);
  std::string text() const { return body_ + "}"; }

 private:
  JsonObject& member(std::string_view name, std::string_view json);
  std::string body_ = "{";
};

}  // namespace kr
