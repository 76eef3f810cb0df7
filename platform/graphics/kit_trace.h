// Writes a kit call into the kit's trace, when one is set: NAME(1, 2, "text").
#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "platform/graphics/kit.h"

namespace kr::gk {

inline void trace_arg(std::ostringstream& out, std::string_view s) {
  out << '"' << s << '"';
}
inline void trace_arg(std::ostringstream& out, const char* s) {
  trace_arg(out, std::string_view(s));
}
inline void trace_arg(std::ostringstream& out, const std::string& s) {
  trace_arg(out, std::string_view(s));
}
template <class T>
void trace_arg(std::ostringstream& out, const T& v) {
  out << v;
}

template <class... Args>
void trace(const Kit& kit, std::string_view name, const Args&... args) {
  if (!kit.trace) return;
  std::ostringstream out;
  out << name << '(';
  const char* sep = "";
  ((out << sep, trace_arg(out, args), sep = ", "), ...);
  (void)sep;  // a call without arguments
  out << ')';
  kit.trace->push_back(out.str());
}

}  // namespace kr::gk
