#include "platform/dos/host_names.h"

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace kr {

namespace {

// The cp437 code of a host character when the two map both ways. The lower half is ASCII in
// names (not the PC's pictures of control codes), and a look-alike the screen accepts (beta
// for the sharp s) would come back as another name, so neither is taken.
int code_of(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  const auto code = cp437::from_unicode(u);
  if (!code || *code < 0x80 || cp437::to_unicode(*code) != u) return -1;
  return *code;
}

}  // namespace

ShownName shown_name(std::string_view host_name) {
  ShownName shown;
  // Ill-formed bytes decode as U+FFFD, which code page 437 lacks too.
  for (char32_t u : decode_utf8(host_name)) {
    const int code = code_of(u);
    shown.text += code < 0 ? unshown_mark : static_cast<char>(code);
  }
  // A host name that holds the mark itself could not be told from an unshown one.
  shown.exact = names_a_file(shown.text);
  return shown;
}

}  // namespace kr
