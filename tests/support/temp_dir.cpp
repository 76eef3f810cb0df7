/*
 * Creates a uniquely named directory, fills it on request and deletes it on destruction. Setup and
 * writing throw on failure; cleanup ignores errors, since a destructor must not throw.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kr::test {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/korvalen-test-XXXXXX";
  // mkdtemp replaces the X's inside tmpl itself, so afterwards tmpl is the real name.
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + tmpl);
  std::error_code ec;
  path_ = std::filesystem::canonical(tmpl, ec);
  if (ec) throw std::runtime_error("cannot resolve " + tmpl + ": " + ec.message());
}

TempDir::~TempDir() {
  std::error_code ec;
  ::chmod(path_.c_str(), 0700);
  // A directory gets its permissions back before increment descends into it. Links are passed over
  // because chmod follows them and could change a directory outside the tree.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::make_dir(const std::filesystem::path& rel) const {
  std::filesystem::path p = path_ / rel;
  std::filesystem::create_directories(p);
  return p;
}

std::filesystem::path TempDir::write_file(const std::filesystem::path& rel,
                                          std::string_view bytes) const {
  std::filesystem::path p = path_ / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also shows here, as the stream stays failed.
  if (!out) throw std::runtime_error("cannot write " + p.string());
  return p;
}

}  // namespace kr::test
