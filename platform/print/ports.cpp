/*
 * Reads the port mapping, a list of PORT=target entries split by semicolons, and resolves a port
 * name to a print queue or a serial device. A malformed entry stops the reading and leaves its
 * message in the setting; find_port then answers every lookup with that message, even for ports
 * mapped before the bad entry. Names are upper-cased on both sides, so they match in any case.
 */
#include "platform/print/ports.h"

#include <array>

namespace kr::print {
namespace {

constexpr std::array<std::string_view, 4> port_names = {"LPT1", "LPT2", "COM1", "COM2"};

bool known(std::string_view p) {
  for (std::string_view n : port_names)
    if (n == p) return true;
  return false;
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

// What CUPS accepts as a queue name: printable, no blank, '/', '#', '\\' or quotes.
bool queue_name(std::string_view q) {
  if (q.empty() || q.size() > 127) return false;
  for (const char c : q) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 127 || c == '/' || c == '#' || c == '\\' || c == '\'' || c == '"')
      return false;
  }
  return true;
}

std::string check(const std::string& port, const std::string& value) {
  if (!known(port)) return "unknown port \"" + port + "\" (LPT1, LPT2, COM1 or COM2)";
  if (port[0] == 'L' && !queue_name(value))
    return port + ": \"" + value + "\" is not a print queue name";
  if (port[0] == 'C' && (value.empty() || value[0] != '/'))
    return port + ": \"" + value + "\" is not an absolute device path";
  return {};
}

}  // namespace

PortSetting ports_from_env(const char* korvalen_ports) {
  PortSetting s;
  if (!korvalen_ports) return s;
  const std::string_view all(korvalen_ports);
  size_t start = 0;
  // For "LPT1=a;COM1=/b" (14 characters) start goes 0, 7, 15; the last step past the size ends the
  // loop.
  while (start <= all.size()) {
    const size_t end = std::min(all.find(';', start), all.size());
    const std::string_view entry = all.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    const size_t eq = entry.find('=');
    if (eq == std::string_view::npos) {
      s.error = "KORVALEN_PORTS: \"" + std::string(entry) + "\" is not PORT=target";
      return s;
    }
    // Only the first '=' splits, so a target may hold more of them; blanks are not trimmed and
    // make the name unknown.
    const std::string port = upper(entry.substr(0, eq)), value(entry.substr(eq + 1));
    if (std::string why = check(port, value); !why.empty()) {
      s.error = "KORVALEN_PORTS: " + why;
      return s;
    }
    // A port given twice keeps its last target.
    s.ports[port] = value;
  }
  return s;
}

PortLookup find_port(const PortSetting& setting, std::string_view port) {
  std::string p = upper(port);
  // One trailing colon is dropped, so "lpt1:" finds LPT1.
  if (!p.empty() && p.back() == ':') p.pop_back();
  PortLookup out;
  if (!setting.error.empty()) {
    out.error = setting.error;
    return out;
  }
  if (!known(p)) {
    out.error = "Unknown port \"" + std::string(port) + "\"";
    return out;
  }
  const auto it = setting.ports.find(p);
  if (p[0] == 'L') {
    // An unmapped LPT1 gets an empty name, the spooler's default destination; an unmapped LPT2 is
    // an error, though dest is filled in too, so error must be looked at first.
    out.dest = {Destination::Kind::spooler, it != setting.ports.end() ? it->second : ""};
    if (p == "LPT2" && it == setting.ports.end())
      out.error = "LPT2: is not mapped to a print queue (KORVALEN_PORTS)";
    return out;
  }
  out.dest = {Destination::Kind::serial,
              it != setting.ports.end() ? it->second : (p == "COM1" ? "/dev/ttyS0" : "/dev/ttyS1")};
  return out;
}

}  // namespace kr::print
