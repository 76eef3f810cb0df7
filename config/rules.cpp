/*
 * Tests a setup against a table of numbered rules and reports the code that refuses it. CONF_RULES
 * walks the table and returns one code; rules_pass hands that code to ERR_SCR, which opens a
 * window or, on an unattended console, tells a single line. Both forms take their words from
 * rule_lines, where a variant's own lines replace the table's. Several rules only read flags in
 * the shared globals, so whatever sets those flags, such as CHECKPATH for path_error, has to run
 * before the rules are tested.
 */
#include "config/rules.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "core/status.h"
#include "core/text_utils.h"
#include "core/variant.h"
#include "platform/dos/kept_dir.h"
#include "platform/form/form.h"
#include "platform/screen/screen.h"

namespace kr::app {

namespace {

// Whether two location texts name one existing directory (a path typed in another case,
// or through a symbolic link). Blank locations and the null device are left to the text
// comparison.
bool same_directory(const Dos& dos, std::string_view a, std::string_view b) {
  if (clip(a).empty() || clip(b).empty()) return false;
  Resolved ra = dos.resolve(clip(a), PathUse::directory);
  Resolved rb = dos.resolve(clip(b), PathUse::directory);
  // A location that does not resolve counts as different, so rule 80 stays quiet about it.
  if (!ra.status.ok() || !rb.status.ok() || ra.null_device || rb.null_device) return false;
  struct stat sa {
  }, sb{};
  if (stat(ra.host.c_str(), &sa) != 0 || stat(rb.host.c_str(), &sb) != 0) return false;
  // Device and inode together identify a directory, and stat follows symbolic links, so two
  // spellings of one place compare equal. The inode alone would not do, as two file systems can
  // use the same number.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// One row of the table. The test is a plain function pointer, so its lambda cannot capture
// anything and has to find all it needs through the Tester.
struct Rule {
  int code;
  bool (*holds)(const Tester& t);
  std::array<std::string_view, 4> lines;
  bool memory = false;  // tested only where the variant checks free memory
  // What a command line changes to mend it (nothing: no option does).
  const char* options = "";
};

// The rules in the order they are tested; a later rule that holds overrides an earlier one.
// Free memory below this stops a program that checks it.
constexpr uint64_t least_memory = 75'000;

// The order decides which code is reported. With Read Only, Multi-File on and a To location other
// than "NUL", rules 20 and 55 both hold and 55 is told. The array's size must match its rows: one
// row too few would leave an empty Rule whose null test CONF_RULES would call.
constexpr std::array<Rule, 16> rules = {{
    {10,
     [](const Tester& t) { return t.SNC.FILL_CACHE != 0 && t.SNC.DIRECT_MODE != 0; },
     {{"Cannot run \"Multi-File\" in \"Bi-Directional\"",
       "mode.  Please correct by choosing different", "options from the \"Setup\" menu option.",
       "Error Code 10"}},
     false,
     "--files 0 or --one-way"},
    {20,
     [](const Tester& t) { return t.SNC.READ_WRITE == 0 && t.SNC.FILL_CACHE != 0; },
     {{"Cannot run \"Multi-File\" in \"Read Only\"", "mode.  Please correct by choosing different",
       "options from the \"Setup\" menu option.", "Error Code 20"}},
     false,
     "--files 0 or --read-write"},
    {30,
     [](const Tester& t) { return t.g.graph_mode != 0 && t.SNC.DIRECT_MODE != 0; },
     {{"\"Bi-Directional\" mode is not supported in Graphics ",
       "Mode. Please correct by choosing different", "options from the \"Setup\" menu option.",
       "Error Code 30"}}},
    {40,
     [](const Tester& t) { return t.SNC.READ_WRITE == 0 && t.SNC.DIRECT_MODE != 0; },
     {{"Cannot perform \"Read Only\" in \"Bi-Directional\"",
       "mode. Please correct by choosing different", "options from the \"Setup\" menu option.",
       "Error Code 40"}},
     false,
     "--one-way or --read-write"},
    {50,
     [](const Tester& t) { return t.SNC.B_DRVPATH == "NUL" && t.SNC.READ_WRITE != 0; },
     {{"A drive and path in the \"To\" field is required in",
       "\"Read/Write\" mode. Please correct by choosing",
       "different options from the \"Setup\" menu option.", "Error Code 50"}},
     false,
     "--to or --read-only"},
    {55,
     [](const Tester& t) { return t.SNC.READ_WRITE == 0 && !(t.SNC.B_DRVPATH == "NUL"); },
     {{"NUL is required in the \"To\" field for \"Read Only\"",
       "mode. Please correct by choosing different options", "from the \"Setup\" menu option.",
       "Error Code 55"}},
     false,
     "--to NUL or --read-write"},
    {60,
     [](const Tester& t) { return t.g.no_graph_driver != 0; },
     {{"Graphics need a UTF-8 colour terminal of 80 x 25.", "", "", "Error Code 60"}}},
    {70,
     [](const Tester& t) { return t.p.mem.free_bytes() < least_memory; },
     {{"Not enough memory to run Korvalen.", "", "", "Error Code 70"}},
     true},
    {80,
     [](const Tester& t) {
       // Equal texts settle it without asking the file system; only differing texts go on to
       // same_directory.
       return t.SNC.A_DRVPATH == t.SNC.B_DRVPATH ||
              same_directory(t.p.dos, t.SNC.A_DRVPATH.view(), t.SNC.B_DRVPATH.view());
     },
     {{"\"From\" and \"To\" cannot be the same.", "", "", "Error Code 80"}},
     false,
     "--from or --to"},
    {90,
     [](const Tester& t) { return t.g.work_short != 0; },
     {{"Not enough disk space to create work files.",
       "Korvalen needs to create a load file and store", "data in its default subdirectory. ",
       "Error Code 90"}},
     false,
     "--size, or make room in the working directory"},
    {100,
     [](const Tester& t) { return t.g.to_short != 0; },
     {{"Not enough disk space at the \"To\" location.", "", "", "Error Code 100"}},
     false,
     "--size or --to"},
    {110,
     [](const Tester& t) { return t.g.from_short != 0; },
     {{"Not enough disk space at the \"From\" location.", "", "", "Error Code 110"}},
     false,
     "--size or --from"},
    {120,
     [](const Tester& t) { return t.g.path_error == 1; },
     {{"The \"From\" path does not exist.  Please enter",
       "a new path from the \"Setup\" menu option.", "", "Error Code 120"}},
     false,
     "--from"},
    {130,
     [](const Tester& t) { return t.g.path_error == 2; },
     {{"The \"To\" path does not exist.    Please enter",
       "a new path from the \"Setup\" menu option.", "", "Error Code 130"}},
     false,
     "--to"},
    {140,
     [](const Tester& t) { return t.SNC.FS_NAME == "none"; },
     {{"No \"Transfer Size\" has been selected.  Please ",
       "select a Transfer Size from the \"Setup\" menu option.", "", "Error Code 140"}},
     false,
     "--size"},
    {150,
     [](const Tester& t) { return t.g.graph_mode != 0 && t.g.thresholds_on != 0; },
     {{"Threshold Notification is not supported in Graphics ",
       "mode. Please correct by choosing different options", "from the \"Setup\" menu option.",
       "Error Code 150"}}},
}};

constexpr form::WindowSpec error_window{7, 13, 12, 56, attr::error_box, Frame::double_line, true};
constexpr int line_width = 51;
// The room from column 3 to the frame: one text is a character longer than its line.
constexpr int line_room = 52;

}  // namespace

int CONF_RULES(Tester& t) {
  int result = 0;
  // There is no early exit, since the last rule that holds wins. The memory flag is looked at
  // before the test, so free memory is not even asked for when the variant leaves that rule out.
  for (const Rule& r : rules)
    if ((!r.memory || t.variant.memory_rule) && r.holds(t)) result = r.code;
  return result;
}

std::array<std::string_view, 4> rule_lines(int code) {
  return rule_lines(tester_variant(), code);
}

std::array<std::string_view, 4> rule_lines(const Variant& v, int code) {
  std::array<std::string_view, 4> lines{};
  for (const Rule& r : rules)
    if (r.code == code && (!r.memory || v.memory_rule)) lines = r.lines;
  for (const RuleLine& l : v.rule_lines)
    if (l.code == code && l.line >= 1 && l.line <= 4)
      lines[static_cast<size_t>(l.line - 1)] = l.text;
  return lines;
}

// Joins the window's lines, cuts the advice and adds the options. Code 130 becomes "The "To" path
// does not exist." after the cut at " Please" and the trimming, and ends as "130: The "To" path
// does not exist. Change --to." An unknown code without variant lines gives just its number and a
// colon.
std::string rule_sentence(const Variant& v, int code) {
  std::string text;
  for (std::string_view line : rule_lines(v, code)) {
    line = clip(left_justify(line));
    // The "Error Code" line is dropped because the sentence already starts with the number.
    if (line.empty() || line.rfind("Error Code", 0) == 0) continue;
    text += (text.empty() ? "" : " ") + std::string(line);
  }
  // The advice to use the Setup menu is the screen's; the command line names its options.
  if (const size_t please = text.find(" Please"); please != std::string::npos) text.erase(please);
  // Each pass removes one space of a pair, so a run of four takes three passes to become one.
  for (size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty() && text.back() != '.') text += '.';
  const char* options = "";
  for (const Rule& r : rules)
    if (r.code == code) options = r.options;
  // Rules without options, such as 30 and 60, end after their own text.
  if (*options != 0) text += std::string(" Change ") + options + ".";
  return std::to_string(code) + ": " + text;
}

void ERR_SCR(Tester& t, int code) {
  if (code == 0) return;
  // Nobody to press a key: the code and its whole text are told on one line instead.
  if (!t.p.con.attended()) {
    t.p.con.tell(rule_sentence(t.variant, code));
    return;
  }
  form::Window w(t.p.con, error_window);
  form::hide_cursor(t.p.con);
  STATUS(t, "clear");
  w.text(3, 19, "Configuration Error");
  w.text(10, 20, "Any Key to Return");
  std::array<std::string_view, 4> lines = rule_lines(t.variant, code);
  for (int i = 0; i < 4; ++i) {
    // Spaces at either end do not count towards the length. A text of up to 51 characters is
    // centred in 51 columns; the second line of code 140 has 52 and gets the full room of 52,
    // which keeps its last character.
    int len = static_cast<int>(clip(left_justify(lines[static_cast<size_t>(i)])).size());
    w.text(5 + i, 3,
           centred(lines[static_cast<size_t>(i)], std::clamp(len, line_width, line_room)));
  }
  // The window stays up until a key arrives; which key it is makes no difference.
  t.p.con.get_key();
}

void CHECKPATH(Tester& t, std::string_view path, std::string_view which) {
  // Cleared first, so each call replaces the answer of the one before, and rules 120 and 130 see
  // only the latest.
  t.g.path_error = 0;
  // Has to stand before change_dir: it remembers the directory that is current now and returns to
  // it when the function ends.
  const KeptDir here;
  FileStatus s = t.p.dos.change_dir(clip(path));
  // Only a missing directory is recorded. Any other failure, such as an invalid drive, leaves
  // path_error at 0, as does a word other than "from" or "to".
  if (s.code == err::path_not_found) {
    if (clip(which) == "from") t.g.path_error = 1;
    if (clip(which) == "to") t.g.path_error = 2;
  }
}

bool rules_pass(Tester& t) {
  // The rules are tested once and the same code is shown, so the screen and the answer cannot
  // disagree.
  int code = CONF_RULES(t);
  if (code == 0) return true;
  ERR_SCR(t, code);
  return false;
}

}  // namespace kr::app
