// The printer ports on Linux: "LPT1:" and "LPT2:" are print queues of the CUPS spooler,
// "COM1:" and "COM2:" serial devices. KORVALEN_PORTS maps them the way KORVALEN_DRIVES
// maps drives: "LPT1=office;LPT2=lab;COM1=/dev/ttyUSB0". Unmapped, LPT1 is the spooler's
// default destination, LPT2 none, COM1 /dev/ttyS0 and COM2 /dev/ttyS1.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <string_view>

namespace kr::print {

// The CUPS client library: loaded only by the process that gives a job to a queue, so a
// program that never prints to one never loads it.
inline constexpr const char* cups_library = "libcups.so.2";

struct PortSetting {
  std::map<std::string, std::string> ports;  // "LPT1" -> queue, "COM1" -> device path
  std::string error;                         // the first malformed entry and why; empty: none
  std::string spooler_library = cups_library;
  // A port or print server that takes nothing and says nothing for this long fails the job.
  std::chrono::milliseconds patience{30'000};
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
