// A directory tree of its own for a test, removed with everything in it at the end. It
// throws when it cannot be made, so a test never writes into a directory it did not make.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kr::test {

class TempDir {
 public:
  TempDir();   // a new empty directory under $TMPDIR (or /tmp), its path resolved
  ~TempDir();  // removes it and everything in it, giving back permissions tests took away
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The host path of a name inside, as a string.
  std::string file(std::string_view rel) const { return (path_ / rel).string(); }
  // A directory (with its parents) inside, by relative path.
  std::filesystem::path make_dir(const std::filesystem::path& rel) const;
  // A file inside with exactly these bytes; its directories are made as needed.
  std::filesystem::path write_file(const std::filesystem::path& rel, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace kr::test
