// A directory tree of its own for a test, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string_view>

namespace kr::test {

class TempDir {
 public:
  TempDir();   // a new empty directory under $TMPDIR (or /tmp)
  ~TempDir();  // removes it and everything in it
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A directory (with its parents) inside, by relative path.
  std::filesystem::path make_dir(const std::filesystem::path& rel) const;
  // A file inside with exactly these bytes; its directories are made as needed.
  std::filesystem::path write_file(const std::filesystem::path& rel, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace kr::test
