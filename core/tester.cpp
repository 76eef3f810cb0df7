#include "core/tester.h"

namespace kr::app {

std::string working_file(const Tester& t, const std::string& name) {
  return t.home.empty() || t.home.back() == '/' ? t.home + name : t.home + "/" + name;
}

Tester::Tester(Platform platform, const std::string& home_dir)
    : p(platform),
      home(home_dir),
      results(working_file(*this, "korvalen.dat"), sno_format()),
      config(working_file(*this, "krconfig.dat"), snc_format()) {}

}  // namespace kr::app
