// UPDCONFIG: every key word's change to record 1, written at once and shown in the panel;
// a rewrite that fails is reported and leaves the stored record as it was.
#include "core/updconfig.h"
#include "tests/support/file_size_limit.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>

#include "core/config_summary.h"
#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

using test::FileSizeLimit;

// Each test starts with the main screen drawn and record 1 current. The two image functions give
// the same form, buffer, bar and memo, so an expected record can be compared whole with the stored
// one.
class UpdConfig : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(con.screen());
    CURRENT_CONF(t(), 1);
  }
  // A record's bytes and memo as the configuration file stores them.
  static std::string image(const SncRecord& r) {
    // Only the buffer and memo of this RecordFile are used; encode fills them from the record, and
    // the name plays no part in the comparison.
    RecordFile scratch("unused.dat", snc_format());
    encode(r, scratch);
    return std::string(scratch.buffer.begin(), scratch.buffer.end()) + "|" + scratch.memo;
  }
  std::string stored_image() {
    // Read again through the file, so that a change made only in t().SNC does not pass for a
    // stored one.
    t().config.get(1);
    return std::string(t().config.buffer.begin(), t().config.buffer.end()) + "|" + t().config.memo;
  }
};

using Change = void (*)(SncRecord&, Globals&);
// Stands in a case's before when no preparation is needed, and in its after when the update must
// leave the fields as they are.
void nothing(SncRecord&, Globals&) {}

struct UpdCase {
  UpdateWord keyword;
  const char* value1;
  const char* value2;
  Change before;  // the stored record and the working copies before the update
  Change after;   // what the update changes in them; nothing else may change
};

TEST_F(UpdConfig, EveryKeyWordChangesItsFieldsAndNothingElse) {
  const UpdCase cases[] = {
      {"createfile", "1024", "}@1kb.llf", nothing,
       [](SncRecord& r, Globals&) {
         r.FS_SIZE = 1024;
         r.FS_NAME = "}@1kb.llf";
       }},
      {"usersize", "1000", "}@other.llf", nothing,
       [](SncRecord& r, Globals&) {
         r.FS_SIZE = 1000;
         r.FS_NAME = "}@other.llf";
       }},
      {"select_drv_a", "C:\\from\\", "", nothing,
       [](SncRecord& r, Globals&) { r.A_DRVPATH = "C:\\from\\"; }},
      {"select_drv_b", "N:\\", "", nothing, [](SncRecord& r, Globals&) { r.B_DRVPATH = "N:\\"; }},
      {"iterations", "25", "", nothing, [](SncRecord& r, Globals&) { r.ITERATIONS = 25; }},
      // Continuous takes the variation away, in the record and in the working copy.
      {"intervals", "0", "",
       [](SncRecord& r, Globals& g) {
         r.INTERVALS = 30;
         r.RANDOMIZE = 1;
         g.cur_randomize = 1;
       },
       [](SncRecord& r, Globals& g) {
         r.INTERVALS = 0;
         r.RANDOMIZE = 0;
         g.cur_randomize = 0;
       }},
      {"intervals", "5", "",
       [](SncRecord& r, Globals& g) {
         // Any variation survives an interval other than 0: going from 30 to 5 changes INTERVALS
         // alone, and RANDOMIZE stays 1.
         r.INTERVALS = 30;
         r.RANDOMIZE = 1;
         g.cur_randomize = 1;
       },
       [](SncRecord& r, Globals&) { r.INTERVALS = 5; }},
      {"do_it", "new", "", nothing, [](SncRecord& r, Globals&) { r.RESULTS_NAME = "new"; }},
      {"take_note", "note", "", nothing, [](SncRecord& r, Globals&) { r.RESULTS_NAME = "note"; }},
      {"config_menu1", "blank", "", [](SncRecord& r, Globals&) { r.COMMENTS = "a comment"; },
       [](SncRecord& r, Globals&) { r.RESULTS_NAME = "blank"; }},
      {"config_menu2", "clr_comment", "",
       [](SncRecord& r, Globals&) {
         // Here value1 is not stored: RESULTS_NAME must still be "new" afterwards. With
         // config_menu1 it is the other way round, as value1 becomes RESULTS_NAME and the comment
         // stays.
         r.COMMENTS = "a comment";
         r.RESULTS_NAME = "new";
       },
       [](SncRecord& r, Globals&) { r.COMMENTS = ""; }},
      {"do header", "45000", "", nothing, [](SncRecord& r, Globals&) { r.RUN_DATE = 45000; }},
      {"short_stop", "12", "", nothing, [](SncRecord& r, Globals&) { r.ACT_ITERS = 12; }},
      {"waitloop", "1000000", "", nothing, [](SncRecord& r, Globals&) { r.ITERATIONS = 1000000; }},
      {"save_select", "saved", "RUN1.KRD", nothing,
       [](SncRecord& r, Globals&) {
         r.RESULTS_NAME = "saved";
         r.SAVED_AS = "RUN1.KRD";
       }},
      {"cache_mode", "3", "", nothing,
       [](SncRecord& r, Globals&) {
         // FILL_CACHE follows the number of hits: 3 turns it on here, and 0 in the next case turns
         // it off.
         r.CACHE_HITS = 3;
         r.FILL_CACHE = 1;
       }},
      {"cache_mode", "0", "",
       [](SncRecord& r, Globals&) {
         r.CACHE_HITS = 3;
         r.FILL_CACHE = 1;
       },
       [](SncRecord& r, Globals&) {
         r.CACHE_HITS = 0;
         r.FILL_CACHE = 0;
       }},
      {"selrwmode", "0", "", [](SncRecord& r, Globals&) { r.B_DRVPATH = "N:\\"; },
       [](SncRecord& r, Globals&) {
         r.READ_WRITE = 0;
         r.B_DRVPATH = "NUL";
       }},
      {"selrwmode", "1", "",
       [](SncRecord& r, Globals&) {
         // Going back to 1 does not touch B_DRVPATH. Only the change to 0 replaces it, with NUL.
         r.READ_WRITE = 0;
         r.B_DRVPATH = "N:\\";
       },
       [](SncRecord& r, Globals&) { r.READ_WRITE = 1; }},
      {"memvars", "", "",
       [](SncRecord&, Globals& g) {
         // Set in the working copies only, not in the record, so the expected values can reach the
         // file only if the update copies them over. Both value arguments are empty.
         g.cur_direct_mode = 1;
         g.cur_randomize = 1;
         g.cur_fill_cache = 1;
         g.cur_read_write = 0;
         g.cur_low_kbs = 40;
         g.cur_thre_max = 6;
       },
       [](SncRecord& r, Globals&) {
         r.DIRECT_MODE = 1;
         r.RANDOMIZE = 1;
         r.FILL_CACHE = 1;
         r.READ_WRITE = 0;
         r.LOWKBS = 40;
         r.THRE_MAX = 6;
       }},
      {"config_menu", "", "", [](SncRecord& r, Globals&) { r.ITERATIONS = 9; }, nothing},
  };
  for (const UpdCase& c : cases) {
    CURRENT_CONF(t(), 1);
    // Nothing here resets the record between cases, so fields set by earlier ones carry over. A
    // case that depends on a field's old value sets it in before.
    SncRecord expected = t().SNC;
    Globals g;
    c.before(expected, g);
    t().SNC = expected;
    // UPDCONFIG starts from the stored record, so the prepared one has to be in the file first;
    // left in t().SNC alone, it would be dropped.
    write_config(t());
    SHOW_CONFIG(t());
    // Assigned after the calls above, so that nothing they do to the globals reaches the update.
    t().g = g;  // the working copies as the case has them
    // Changes only the expectation, since t().SNC and t().g already hold their own copies. The
    // update has to bring about the same change itself.
    c.after(expected, g);

    UPDCONFIG(t(), c.keyword, c.value1, c.value2);
    // The whole image is compared, so a stray change to a field the case does not name fails as
    // well.
    EXPECT_EQ(stored_image(), image(expected)) << c.keyword.word() << " " << c.value1;
    EXPECT_EQ(t().g.cur_randomize, expected.RANDOMIZE) << c.keyword.word() << " " << c.value1;
  }
  // A word added to the table later is tested here too.
  for (const UpdateEntry& e : tester_updates) {
    // One row is enough to pass here. A word whose effect depends on its value, as intervals with
    // 0 and 5, needs a row for each by hand.
    const bool tested = std::any_of(std::begin(cases), std::end(cases),
                                    [&](const UpdCase& c) { return c.keyword.word() == e.word; });
    EXPECT_TRUE(tested) << e.word;
  }
}

TEST_F(UpdConfig, AWordOutsideTheTableIsNoUpdateWord) {
  // Written in the source such a word does not compile; from data it is not found.
  for (const char* word : {"config_menu3", "do_header", "pull_down", ""})
    EXPECT_FALSE(UpdateWord::find(word).has_value()) << word;
  EXPECT_EQ(UpdateWord::find("do header  "), UpdateWord("do header"));
}

TEST_F(UpdConfig, TheStoredRecordIsReadFirstAndAnyWordRewritesItAndTheSummary) {
  UPDCONFIG(t(), "iterations", "25");
  const auto file = path("work/krconfig.dat");
  // Set back a day, the file's time shows a rewrite even when the bytes are the same and the clock
  // has hardly moved.
  const auto long_ago = std::filesystem::last_write_time(file) - std::chrono::hours(24);
  std::filesystem::last_write_time(file, long_ago);
  t().SNC.ITERATIONS = 99;                      // a change never stored is dropped
  con.screen().put(11, 56, "#########", 0x30);  // the panel is drawn again

  // This word changes no field, so a new file time, the 25 and the redrawn panel all come from
  // what every update does.
  UPDCONFIG(t(), "config_menu");
  EXPECT_GT(std::filesystem::last_write_time(file), long_ago);
  EXPECT_EQ(t().SNC.ITERATIONS, 25);
  EXPECT_EQ(text(11, 56, 9), "       25");
}

TEST_F(UpdConfig, AFailedRewriteShowsTheStopBoxAndKeepsWhatIsStored) {
  UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
  const std::string before = stored_image();
  std::string box, error_text;
  // The box and the error text are taken while the box is up, before Enter closes it.
  term.then([&] {
        box = screen().text(12, 17, 47);
        error_text = t().config.error_text();
      })
      .keys({key::Enter});
  {
    // The block confines the limit to the update, so the reads that follow run without it.
    FileSizeLimit limit(1);
    UPDCONFIG(t(), "select_drv_a", "C:\\to\\");
  }
  // Shows that the update did stop for a key and took the Enter.
  EXPECT_TRUE(term.script_done());
  ASSERT_FALSE(error_text.empty());
  // The message sits among blanks in its 47 columns; with those removed at both ends, the quoted
  // error text must be all that is left.
  EXPECT_EQ(clip(left_justify(box)), "'" + error_text + "'");
  EXPECT_EQ(stored_image(), before);
  // Buffer and panel show the stored location, not the one that was lost.
  EXPECT_EQ(t().SNC.A_DRVPATH, "C:\\from\\");
  EXPECT_EQ(text(7, 46, 30), pad("C:\\from\\", 30));
}

}  // namespace
}  // namespace kr::app
