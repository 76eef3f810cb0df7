// The Setup tests' tester: the main screen drawn, a fresh configuration with its panel,
// and a look at what the procedures leave behind.
#pragma once

#include <string>

#include "config/setup_menu.h"
#include "core/config_summary.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "platform/text/number_format.h"
#include "platform/text/utf8.h"
#include "tests/support/tester_fixture.h"

namespace kr::test {

class SetupTest : public TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    app::draw_main_screen(con.screen());
    app::CURRENT_CONF(t(), 1);
    app::SHOW_CONFIG(t());
  }

  // Record 1 as the configuration file holds it now.
  app::SncRecord stored() {
    app::SncRecord keep = t().SNC;
    app::read_config(t());
    app::SncRecord r = t().SNC;
    t().SNC = keep;
    return r;
  }
  // The prompt line's text without the blanks that centre it.
  std::string prompt() const { return std::string(clip(left_justify(text(24, 2, 76)))); }
  int beeps() const { return static_cast<int>(con.sounds().size()); }
  void downs(int n) {
    for (int i = 0; i < n; ++i) term.keys({key::Down});
  }
  // Every cell's character and attribute, to see that a window left nothing behind.
  std::string cells() const {
    std::string s;
    for (int r = 1; r <= Screen::rows; ++r)
      for (int c = 1; c <= Screen::cols; ++c) {
        append_utf8(s, screen().at(r, c).ch);
        s += static_cast<char>(screen().at(r, c).attr);
      }
    return s;
  }
};

}  // namespace kr::test
