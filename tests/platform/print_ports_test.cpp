// The printer ports: KORVALEN_PORTS read like the drive map, the defaults of unmapped
// ports, and a serial port stood in for by a pseudo-terminal pair.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/files/fd.h"
#include "platform/print/deliver.h"
#include "platform/print/ports.h"

namespace kr::print {
namespace {

TEST(PrintPorts, MappingsAndTheirFaults) {
  struct Case {
    const char* env;
    std::string error;
    std::map<std::string, std::string> ports;
  };
  const Case cases[] = {
      {nullptr, "", {}},
      {"LPT1=office;LPT2=lab;COM1=/dev/ttyUSB0",
       "",
       {{"LPT1", "office"}, {"LPT2", "lab"}, {"COM1", "/dev/ttyUSB0"}}},
      {"lpt2=lab;;", "", {{"LPT2", "lab"}}},
      {"LPT1", "KORVALEN_PORTS: \"LPT1\" is not PORT=target", {}},
      {"PRN=office", "KORVALEN_PORTS: unknown port \"PRN\" (LPT1, LPT2, COM1 or COM2)", {}},
      {"LPT1=my office", "KORVALEN_PORTS: LPT1: \"my office\" is not a print queue name", {}},
      {"LPT1=", "KORVALEN_PORTS: LPT1: \"\" is not a print queue name", {}},
      {"COM2=ttyS1", "KORVALEN_PORTS: COM2: \"ttyS1\" is not an absolute device path", {}},
  };
  for (const Case& c : cases) {
    const PortSetting s = ports_from_env(c.env);
    EXPECT_EQ(s.error, c.error) << (c.env ? c.env : "unset");
    if (c.error.empty()) {
      EXPECT_EQ(s.ports, c.ports) << (c.env ? c.env : "unset");
    }
  }
}

TEST(PrintPorts, UnmappedPortsAndTheirDefaults) {
  const PortSetting none;
  struct Case {
    const char* port;
    Destination::Kind kind;
    std::string name, error;
  };
  const Case cases[] = {
      {"LPT1:", Destination::Kind::spooler, "", ""},  // the default destination
      {"LPT2:", Destination::Kind::spooler, "",
       "LPT2: is not mapped to a print queue (KORVALEN_PORTS)"},
      {"COM1:", Destination::Kind::serial, "/dev/ttyS0", ""},
      {"COM2", Destination::Kind::serial, "/dev/ttyS1", ""},
  };
  for (const Case& c : cases) {
    const PortLookup p = find_port(none, c.port);
    EXPECT_EQ(p.error, c.error) << c.port;
    if (c.error.empty()) {
      EXPECT_EQ(p.dest.kind, c.kind) << c.port;
      EXPECT_EQ(p.dest.name, c.name) << c.port;
    }
  }
  EXPECT_EQ(find_port(ports_from_env("COM1=/dev/ttyUSB0"), "COM1:").dest.name, "/dev/ttyUSB0");
}

// The raster's bytes arrive as they are: no LF becomes CR LF, nothing is held back.
TEST(PrintPorts, ASerialPortTakesTheBytesUnchangedWithOutputProcessingOff) {
  files::Fd master(posix_openpt(O_RDWR | O_NOCTTY));
  ASSERT_GE(master.get(), 0);
  ASSERT_EQ(grantpt(master.get()), 0);
  ASSERT_EQ(unlockpt(master.get()), 0);
  const std::string slave = ptsname(master.get());
  // Keep the slave open so its settings stay for the check after the job.
  files::Fd keep(::open(slave.c_str(), O_RDWR | O_NOCTTY));
  termios before{};
  ASSERT_EQ(tcgetattr(keep.get(), &before), 0);
  ASSERT_TRUE(before.c_oflag & OPOST);  // a new pseudo-terminal turns LF into CR LF
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i % 256);
  bytes += "\x1b*b2W\n\n\r";
  ASSERT_TRUE(send_to_serial(slave, bytes).ok());
  std::string got;
  char buf[4096];
  pollfd p{master.get(), POLLIN, 0};
  while (got.size() < bytes.size() && poll(&p, 1, 2000) > 0) {
    const ssize_t n = read(master.get(), buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  EXPECT_EQ(got, bytes);
  termios after{};
  ASSERT_EQ(tcgetattr(keep.get(), &after), 0);
  EXPECT_FALSE(after.c_oflag & OPOST);
  EXPECT_TRUE(after.c_cflag & CLOCAL);
}

TEST(PrintPorts, ASerialPortThatCannotBeOpenedSaysWhich) {
  const FileStatus s = send_to_serial("/nonexistent/ttyS7", "x");
  EXPECT_EQ(s.text, "/nonexistent/ttyS7: No such file or directory");
}

}  // namespace
}  // namespace kr::print
