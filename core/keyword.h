// Key words that pick a procedure's behaviour from its table, checked while the program is
// built: a call that names a word its table does not hold does not compile. The table is
// the template's parameter, so each program can give a procedure a table of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace kr::app {

// Not constexpr on purpose: a compile-time look-up that fails calls it, which stops the
// build with a message that names it.
inline void key_word_not_in_the_table() {}

consteval bool words_are_unique(const auto& table) {
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = i + 1; j < table.size(); ++j)
      if (table[i].word == table[j].word) return false;
  return true;
}

// Table: a constexpr array of entries, each with a `word` (std::string_view).
template <const auto& Table>
class KeyWord {
 public:
  static_assert(words_are_unique(Table), "a key word stands twice in its table");
  using Entry = std::remove_cvref_t<decltype(Table[0])>;

  // A word written in the source, looked up by the compiler.
  template <std::size_t N>
  consteval KeyWord(const char (&word)[N]) : index_(index_of(std::string_view(word, N - 1))) {}

  // A word that comes from data, looked up when the program runs. Words compare as
  // blank-padded text.
  static constexpr std::optional<KeyWord> find(std::string_view word) {
    const std::string_view w = word.substr(0, word.find_last_not_of(' ') + 1);
    for (std::size_t i = 0; i < Table.size(); ++i)
      if (Table[i].word == w) return KeyWord(i);
    return std::nullopt;
  }

  constexpr const Entry& entry() const { return Table[index_]; }
  constexpr std::string_view word() const { return entry().word; }
  friend constexpr bool operator==(KeyWord, KeyWord) = default;

 private:
  constexpr explicit KeyWord(std::size_t index) : index_(index) {}

  static consteval std::size_t index_of(std::string_view word) {
    const std::optional<KeyWord> found = find(word);
    if (!found) key_word_not_in_the_table();
    return found->index_;
  }

  std::size_t index_;
};

}  // namespace kr::app
