/*
 * Sends a job's bytes to a serial device in raw form. The port is opened without blocking, its
 * output settings are adjusted, and a loop then writes what the driver will take and waits in poll
 * when it takes nothing, so a silent port ends in an error and not a hang. Progress is reported at
 * the start and after each write that moved data.
 */
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/fd.h"
#include "platform/print/deliver.h"

namespace kr::print {
namespace {

constexpr int stall_ms = 10'000;

FileStatus failed(const std::string& what, int errnum) {
  return {err::write_fault, what + ": " + std::strerror(errnum)};
}

}  // namespace

FileStatus send_to_serial(const std::string& device, const std::string& bytes,
                          const Progress& progress) {
  const std::string stage = "serial port " + device;
  if (progress) progress(stage);
  files::Fd fd(::open(device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return failed(device, errno);
  termios t{};
  if (::tcgetattr(fd.get(), &t) != 0) return failed(device, errno);
  // OPOST off keeps the driver from rewriting bytes, such as a newline into CR LF, and CLOCAL
  // ignores the modem control lines.
  t.c_oflag &= ~tcflag_t(OPOST);
  t.c_cflag |= CLOCAL;
  if (::tcsetattr(fd.get(), TCSANOW, &t) != 0) return failed(device, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
      if (progress) progress(stage);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return failed(device, errno);
    // Full or interrupted: wait for room, then write again from done.
    pollfd p{fd.get(), POLLOUT, 0};
    if (::poll(&p, 1, stall_ms) == 0)
      return {err::write_fault, device + ": the port takes no data"};
  }
  return FileStatus::success();
}

}  // namespace kr::print
