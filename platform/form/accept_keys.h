// How a field reads the Accept rules: a typed key first becomes the key it acts as, and
// that key is what the field reacts to; the result still reports the key typed.
#pragma once

#include <algorithm>

#include "platform/form/form.h"

namespace kr::form::detail {

inline int acting_key(const Accept& a, int typed) {
  for (const auto& [from, to] : a.aliases)
    if (from == typed) return to;
  return typed;
}

inline bool is_alerted(const Accept& a, int k) {
  return std::find(a.alerted.begin(), a.alerted.end(), k) != a.alerted.end();
}

}  // namespace kr::form::detail
