/*
 * Writes the prompt on row 24 and the information line on row 22. STATUS chooses the prompt by the
 * key word's kind and keeps it in t.g.prompt for later words. The flag that MEMCHECK flips,
 * info_line_on, also decides whether STATUS redraws row 22, provided the variant has that line.
 */
#include "core/status.h"

#include <algorithm>

#include "core/text_utils.h"
#include "core/variant.h"
#include "platform/clock/calendar.h"
#include "platform/screen/screen.h"

namespace kr::app {

namespace {
constexpr int prompt_row = 24, info_row = 22;

std::string waitloop_text(Tester& t) {
  Clock& c = t.p.clock();
  return "Scheduled to start " + format_date(t.g.start_date) + " at " +
         format_time_ampm(t.g.start_time) + " --- Currently " + format_date(c.today()) + " " +
         format_time_ampm(c.clock_value());
}
}  // namespace

void STATUS(Tester& t, StatusWord keyword) {
  const PromptEntry& e = keyword.entry();
  switch (e.kind) {
    case PromptKind::text:
      t.g.prompt = e.text;
      break;
    case PromptKind::scheduled_start:
      t.g.prompt = waitloop_text(t);
      break;
    case PromptKind::keeps_previous:
      break;
  }
  t.p.screen().put_chars(prompt_row, 2, centred(t.g.prompt, 76));
  if (t.variant.info_line && t.g.info_line_on == 1)
    t.p.screen().put_beneath(info_row, 1, info_line(t));
  if (t.variant.prompt_hides_cursor) t.p.screen().cursor.visible = false;
}

// The path gets the columns the other parts leave: if they take 45, it has 35. Capping their sum
// at 80 keeps the unsigned subtraction from wrapping, so the room bottoms out at 0.
std::string info_line(Tester& t) {
  const std::string square(1, static_cast<char>(cp437::small_square));
  const std::string memory = "Memory = " + std::to_string(t.p.mem.free_bytes()) + " " + square;
  const std::string version = " " + square + " Version = 1.00S";
  const std::string path_label = " Path = ";
  // A deep directory is shown by its end, so the line stays one line of 80.
  const size_t room = 80 - std::min<size_t>(80, memory.size() + path_label.size() + version.size());
  return centred(memory + path_label + shortened_path(t.p.dos.current(), room) + version, 80);
}

void MEMCHECK(Tester& t) {
  if (t.g.info_line_on == 0) {
    t.g.info_line_on = 1;
    t.p.screen().put_beneath(info_row, 1, info_line(t));
  } else {
    t.g.info_line_on = 0;
    // Blanks across all 80 columns cover the whole width the line is centred in.
    t.p.screen().put_beneath(info_row, 1, std::string(80, ' '));
  }
}

}  // namespace kr::app
