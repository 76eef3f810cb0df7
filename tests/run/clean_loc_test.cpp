// The clean-up on Exit: the load file goes, unsaved results are asked about until Y or N,
// the results are emptied and the setup reset.
#include "run/clean_loc.h"

#include "config/load_file.h"
#include "core/config_summary.h"
#include "core/updconfig.h"
#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

class CleanLoc : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(t().p.screen());
    CURRENT_CONF(t(), 1);
    CREATEFILE(t(), 1024, "}@1kb.llf");
    ASSERT_TRUE(t().results.create());
    t().results.clear_buffer();
    ASSERT_TRUE(t().results.add());
    ASSERT_TRUE(t().results.add());
    t().results.close();
  }
  int beeps() const {
    int n = 0;
    for (const Console::Sound& s : con.sounds()) n += s.hz == 150 && s.hundredths == 16;
    return n;
  }
};

TEST_F(CleanLoc, AsksUntilYesOrNoThenEmptiesAndResets) {
  UPDCONFIG(t(), "save_select", "saved", "RUN1.KRD");
  UPDCONFIG(t(), "do_it", "new");
  for (int k : {int{'x'}, key::Esc, int{'n'}}) term.pause_ms(10).keys({k});
  CLEAN_LOC(t());
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(beeps(), 2);
  EXPECT_FALSE(exists("work/}@1kb.llf"));
  EXPECT_EQ(t().results.records(), 0);
  read_config(t());
  EXPECT_EQ(t().SNC.FS_NAME, "none");
  EXPECT_EQ(t().SNC.SAVED_AS, "New");
  EXPECT_EQ(t().SNC.RESULTS_NAME, "none");
}

TEST_F(CleanLoc, SavedResultsAreNotAskedAboutAndOnlyTheLoadFileGoes) {
  write("work/none", "mine");
  UPDCONFIG(t(), "save_select", "saved", "RUN1.KRD");
  CLEAN_LOC(t());  // no key script: a question would end the test
  EXPECT_FALSE(exists("work/}@1kb.llf"));
  EXPECT_EQ(t().results.records(), 0);

  CLEAN_LOC(t());  // FS_NAME "none" now: the user's file of that name stays
  EXPECT_EQ(read("work/none"), "mine");
}

}  // namespace
}  // namespace kr::app
