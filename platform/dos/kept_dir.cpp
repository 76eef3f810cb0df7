#include "platform/dos/kept_dir.h"

#include <fcntl.h>
#include <unistd.h>

namespace kr {

KeptDir::KeptDir() : dir_(files::open_fd(".", O_PATH | O_DIRECTORY)) {}

KeptDir::~KeptDir() {
  // O_PATH needs no right on the directory itself, so only a directory removed meanwhile
  // cannot be returned to.
  if (dir_.valid()) (void)!::fchdir(dir_.get());
}

}  // namespace kr
