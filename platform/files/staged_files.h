// Files that must change together (the four files of a saved results set): each is written
// beside its name first, and only once all are written are they renamed into place. A set
// that cannot be written whole leaves the names as they were, and nothing beside them.
#pragma once

#include <string>
#include <vector>

#include "platform/files/file_status.h"

namespace kr::files {

class StagedFiles {
 public:
  StagedFiles() = default;
  // What was staged and not put in place goes.
  ~StagedFiles() { discard(); }
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Copies from into a new file beside to, on its storage when this returns. to may name
  // a plain file (whose mode the copy takes) or nothing yet; anything else is refused (5).
  FileStatus copy(const std::string& from, const std::string& to);
  // Renames every staged file onto its name, in the order they were staged.
  FileStatus commit();
  // Removes what is staged.
  void discard();

 private:
  struct Staged {
    std::string temp, target;
  };
  std::vector<Staged> staged_;
};

}  // namespace kr::files
