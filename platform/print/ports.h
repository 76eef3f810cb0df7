// The printer ports on Linux: "LPT1:" and "LPT2:" are print queues of the CUPS spooler,
// "COM1:" and "COM2:" serial devices. KORVALEN_PORTS maps them the way KORVALEN_DRIVES
// maps drives: "LPT1=office;LPT2=lab;COM1=/dev/ttyUSB0". Unmapped, LPT1 is the spooler's
// default destination, LPT2 none, COM1 /dev/ttyS0 and COM2 /dev/ttyS1.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kr::print {

struct PortSetting {
  std::map<std::string, std::string> ports;  // "LPT1" -> queue, "COM1" -> device path
  std::string error;                         // the first malformed entry and why; empty: none
};
PortSetting ports_from_env(const char* korvalen_ports);

// Where a port's output goes.
struct Destination {
  enum class Kind { spooler, serial } kind = Kind::spooler;
  std::string name;  // queue ("" for the default destination) or device path
};

struct PortLookup {
  Destination dest;
  std::string error;  // why the port leads nowhere
};
// port is "LPT1".."COM2" (a trailing colon is ignored).
PortLookup find_port(const PortSetting& setting, std::string_view port);

}  // namespace kr::print
