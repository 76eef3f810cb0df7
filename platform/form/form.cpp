#include "platform/form/form.h"

#include <algorithm>

namespace kr::form {

int Form::add(const EntrySpec& layout, std::string_view value) {
  fields_.emplace_back(con_, layout, value);
  return static_cast<int>(fields_.size());
}

void Form::draw() {
  for (Entry& f : fields_) f.draw();
}

FormResult Form::accept(const Accept& a) {
  draw();
  const int last = static_cast<int>(fields_.size());
  active_ = std::clamp(active_, 1, std::max(last, 1));
  if (last == 0) return {0, 0, true};
  while (true) {
    const EntryResult r = field(active_).accept(a);
    const int k = a.acting_key(r.key);
    const bool on = !a.is_alerted(k) && (r.completed || k == key::Down);
    const bool back = !a.is_alerted(k) && (k == key::Up || k == key::BackTab);
    if (on) {
      if (active_ == last) return {r.key, active_, true};
      ++active_;
    } else if (back) {
      active_ = std::max(active_ - 1, 1);
    } else {
      return {r.key, active_, false};
    }
  }
}

}  // namespace kr::form
