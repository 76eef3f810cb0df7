/*
 * Builds a program's state, with its record files placed under its home directory.
 */
#include "core/tester.h"

#include "core/kept_files.h"
#include "core/variant.h"

namespace kr::app {

std::string working_file(const Tester& t, const std::string& name) {
  return t.home.empty() || t.home.back() == '/' ? t.home + name : t.home + "/" + name;
}

// working_file() reads home here, so home must stay declared before results and config: members
// initialise in declaration order.
Tester::Tester(Platform platform, const std::string& home_dir, const Variant& v)
    : p(platform),
      variant(v),
      home(home_dir),
      results(working_file(*this, results_file_name), sno_format()),
      config(working_file(*this, v.config_file), snc_format(v.config_length, v.comment_length)) {}

}  // namespace kr::app
