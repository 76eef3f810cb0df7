// Files put in place beside their names: each is written into a hidden file next to the
// name first, and only once all are written are they put in place together (the four
// files of a saved results set, the working files a retrieve replaces, a file written
// whole). A set that cannot be put in place whole leaves the names as they were.
//
// One rule for every name: a name that is a symbolic link or anything but a plain file is
// refused (5); a file put in place over a plain file keeps that file's permissions, a new
// one gets 0666 under the umask, as a file created in place would.
//
// A journal (a file in the program's own directory) may note each step before it is
// taken, so that a start after a kill can undo a set that was not put in place whole:
// recover_staged() puts the older files back and removes the hidden ones, and only files
// of this naming that the journal names by device and inode.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_status.h"

namespace kr::files {

class StagedFiles {
 public:
  // journal: the host path of the journal, or empty for none. before_placing, when given,
  // runs before the commit puts file n (from 0) in place: where a test stops a commit.
  explicit StagedFiles(std::string journal = {}, std::function<void(size_t n)> before_placing = {});
  // What was staged and not put in place goes.
  ~StagedFiles() { discard(); }
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Copies from into a new file beside to, on its storage when this returns.
  FileStatus copy(const std::string& from, const std::string& to);
  // Writes bytes into a new file beside to, on its storage when this returns.
  FileStatus write(const std::string& to, std::string_view bytes);
  // The hidden file staged for to (empty when none is). Files staged for companions in
  // one directory ("x.hdr", "x.mem") are companions there too.
  std::string staged_for(const std::string& to) const;
  // Puts every staged file in place, in the order they were staged. When one cannot be,
  // those put in place before it are taken back and the older files stand again, and the
  // error of the step that failed is returned.
  FileStatus commit();
  // Removes what is staged.
  void discard();

 private:
  struct Staged {
    std::string temp, target, aside;
    bool replaces = false;  // target held a file, which stands aside while the set goes in
  };
  FileStatus stage(const std::string& to, Staged& out, int& fd);
  void note(char kind, const std::string& path, int fd_or_minus1);
  void undo(size_t placed, size_t asided);

  std::string journal_;
  std::function<void(size_t)> before_placing_;
  std::string tag_;  // ".kr<pid>-<n>.": the prefix of this set's hidden names
  std::vector<Staged> staged_;
};

// At a start, before the files a journal may name are used: undoes what a set the journal
// notes left when the program was killed, and removes the journal. A set noted as put in
// place whole keeps its new files; any other gets its older files back.
void recover_staged(const std::string& journal);

// Whether a file name (without its directory) is one the staged writer gives its hidden
// files.
bool is_staged_name(std::string_view name);

}  // namespace kr::files
