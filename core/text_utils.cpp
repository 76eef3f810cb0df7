/*
 * Takes texts and DOS paths apart, with positions counted from 1 and 0 meaning not found. LEFT_OF
 * and RIGHT_OF turn find's position into arguments for substring. file_part and dir_part cut at
 * the same place, so the two results together make up the clipped path.
 */
#include "core/text_utils.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/text/fixed_string.h"

namespace kr::app {

std::string substring(std::string_view text, int start, int length) {
  if (start == 0 || length <= 0) return {};
  int n = static_cast<int>(text.size());
  // With "ABCDE", start -2 becomes 4, so a length of 3 gives "DE" and one blank.
  if (start < 0) start = std::max(1, n + start + 1);
  if (start > n) start = n;
  std::string r;
  // For an empty text start is now 0, and start - 1 would be no valid position; the result is
  // blanks only.
  if (n > 0)
    r = std::string(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)));
  r.resize(static_cast<size_t>(length), ' ');
  return r;
}

int find(std::string_view part, std::string_view text) {
  size_t p = text.find(part);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string STRREV(std::string_view text) {
  // The leading blank counts towards the 50, so at most 49 characters of text come through.
  std::string r = " ";
  r.append(text.rbegin(), text.rend());
  return r.substr(0, 50);
}

std::string LEFT_OF(std::string_view text, std::string_view sep) {
  int p = find(sep, text);
  // Without a separator p is 0 and the length -1, for which substring returns an empty string.
  return substring(text, 1, p - 1);
}

std::string RIGHT_OF(std::string_view text, std::string_view sep) {
  int p = find(sep, text);
  return substring(text, p + static_cast<int>(sep.size()), static_cast<int>(text.size()));
}

int OPENFAIL(const Dos& dos, std::string_view file_name) {
  return dos.can_open(clip(file_name)) ? 0 : 1;
}

std::string file_part(std::string_view path) {
  path = clip(path);
  size_t p = path.find_last_of('\\');
  if (p == std::string_view::npos) p = path.find_last_of(':');
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string dir_part(std::string_view path) {
  path = clip(path);
  size_t p = path.find_last_of('\\');
  if (p == std::string_view::npos) p = path.find_last_of(':');
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string shortened_path(std::string_view path, size_t width) {
  if (path.size() <= width) return std::string(path);
  const size_t root = path.size() >= 3 && path[1] == ':' && path[2] == '\\' ? 3 : 0;
  const std::string head = std::string(path.substr(0, root)) + "...\\";
  if (width <= head.size()) return std::string(path.substr(path.size() - width));
  // For "N:\ONE\TWO\THREE" in 15 columns the head takes 7, so the tail is the last 8 characters,
  // "WO\THREE"; dropping the cut name gives "N:\...\THREE".
  const size_t from = path.size() - (width - head.size());
  std::string_view tail = path.substr(from);
  // Whole names read better than a name cut at its front, when one fits at all.
  const size_t cut = tail.find('\\');
  // A tail that starts just behind a backslash is already whole, and one whose first backslash is
  // its last character would be left empty.
  if (path[from - 1] != '\\' && cut != std::string_view::npos && cut + 1 < tail.size())
    tail.remove_prefix(cut + 1);
  return head + std::string(tail);
}

}  // namespace kr::app
