// A file system of its own, of a given size, over a directory for as long as it lives: a
// disk that can be filled. Mounting takes a private mount namespace, which only a
// privileged test process gets; mounted() says whether it worked.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <string>
#include <utility>

namespace kr::test {

class SmallDisk {
 public:
  explicit SmallDisk(std::string dir, const std::string& size = "1m") : dir_(std::move(dir)) {
    const std::string options = "size=" + size;
    mounted_ = ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string dir_;
  bool mounted_ = false;
};

}  // namespace kr::test
