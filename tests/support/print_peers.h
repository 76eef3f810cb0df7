// The far ends a print meets at its worst, for the tests: a serial port that takes its bytes
// slowly (a pseudo-terminal whose other side is read a little at a time) and a print server
// that takes the connection and never answers (a socket that listens and never accepts).
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace kr::test {

class SlowPort {
 public:
  // Takes `bytes` every 20 ms: 64 is 3.2 KB a second, and a page takes minutes.
  explicit SlowPort(size_t bytes = 64) : bytes_(bytes) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) device_ = ptsname(master_);
    reader_ = std::thread([this] { read_slowly(); });
  }
  ~SlowPort() {
    stop_ = true;
    reader_.join();
    if (master_ >= 0) ::close(master_);
  }
  SlowPort(const SlowPort&) = delete;
  SlowPort& operator=(const SlowPort&) = delete;

  const std::string& device() const { return device_; }
  size_t taken() const { return taken_; }
  // Whether, after taking bytes, the port has been let go by every writer within the time
  // (what is still buffered is taken at once, then the port reads as hung up).
  bool let_go(int timeout_ms) {
    drain_ = true;
    for (int i = 0; i < timeout_ms / 10 && !gone_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return gone_;
  }
  // Waits until the port has taken something.
  bool taking(int timeout_ms) const {
    for (int i = 0; i < timeout_ms / 10 && taken_ == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return taken_ > 0;
  }

 private:
  void read_slowly() {
    std::string buf(65536, '\0');
    while (!stop_ && master_ >= 0) {
      pollfd p{master_, POLLIN, 0};
      const int r = ::poll(&p, 1, 20);
      if (r > 0 && (p.revents & POLLIN)) {
        const ssize_t n = ::read(master_, buf.data(), drain_ ? buf.size() : bytes_);
        if (n > 0) taken_ += size_t(n);
        if (n < 0 && errno == EIO && taken_ > 0) gone_ = true;
      } else if (r > 0 && taken_ > 0) {
        gone_ = true;  // hung up: no writer has it open
      }
      if (gone_) return;
      if (!drain_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  size_t bytes_;
  int master_ = -1;
  std::string device_;
  std::thread reader_;
  std::atomic<size_t> taken_{0};
  std::atomic<bool> gone_{false}, stop_{false}, drain_{false};
};

class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) == 0 && ::listen(fd_, 16) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Whether a client has connected (and waits to be accepted) within the time.
  bool client_waiting(int timeout_ms) const {
    pollfd l{fd_, POLLIN, 0};
    return ::poll(&l, 1, timeout_ms) > 0;
  }
  // Whether a client connected, and then, within the time, closed its connection (what it
  // sent is read and dropped): the job that held it is gone.
  bool client_gone(int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    const auto left = [&] {
      return int(std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                          end - std::chrono::steady_clock::now())
                                          .count()));
    };
    pollfd l{fd_, POLLIN, 0};
    if (::poll(&l, 1, left()) <= 0) return false;
    const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return false;
    char buf[4096];
    bool gone = false;
    while (!gone) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, left()) <= 0) break;
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      gone = n == 0 || (n < 0 && errno == ECONNRESET);
      if (n < 0 && !gone) break;
    }
    ::close(c);
    return gone;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on the loopback that nothing listens on (bound for a moment, then let go).
inline int closed_port() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), n);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

// CUPS_SERVER set for as long as it lives: a job's process reads it when it loads the library.
class CupsServerSet {
 public:
  explicit CupsServerSet(const std::string& server) { ::setenv("CUPS_SERVER", server.c_str(), 1); }
  ~CupsServerSet() { ::unsetenv("CUPS_SERVER"); }
  CupsServerSet(const CupsServerSet&) = delete;
  CupsServerSet& operator=(const CupsServerSet&) = delete;
};

}  // namespace kr::test
