/*
 * Makes a uniquely named directory on construction, adds directories and files under it on
 * request, and deletes the whole tree on destruction.
 */
#include "tests/harness/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kr::test {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/korvalen-test-XXXXXX";
  // mkdtemp writes the name it chose over the X's in tmpl, so the string has to be writable.
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + tmpl);
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error_code, a removal that fails does not throw out of the destructor.
  std::error_code ec;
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
  if (!out) throw std::runtime_error("cannot write " + p.string());
  return p;
}

}  // namespace kr::test
