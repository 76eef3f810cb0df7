// The working directory held open while a procedure looks elsewhere, and made current
// again when it ends. Held by descriptor, not by name, so a directory comes back whatever
// the length of its path, even one too long to be written in DOS form.
#pragma once

#include "platform/files/fd.h"

namespace kr {

class KeptDir {
 public:
  KeptDir();
  ~KeptDir();
  KeptDir(const KeptDir&) = delete;
  KeptDir& operator=(const KeptDir&) = delete;

 private:
  files::Fd dir_;
};

}  // namespace kr
