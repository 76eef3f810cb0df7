#include "core/status.h"

#include <array>
#include <utility>

#include "platform/clock/calendar.h"
#include "platform/screen/screen.h"

namespace kr::app {

namespace {
constexpr std::array<std::pair<std::string_view, const char*>, 23> prompts = {{
    {"main", "Main Menu"},
    {"clear", ""},
    {"pull_down", "Make selection with cursor keys and press [ENTER]"},
    {"do_it", "Running ... press [ESC] to abort."},
    {"waiting", "Waiting ... press [ESC] to abort."},
    {"end_do_it", "Completed.  Press any key to continue..."},
    {"trans_size", "Select the size of the load to transfer between Source and Target."},
    {"filename", "Enter a filename and press [ENTER]"},
    {"iterations", "Enter the number of times that the test should run."},
    {"select_drv", "Enter a drive and path - you must have READ/WRITE access."},
    {"intervals", "Select the amount of time that should pass between transfers."},
    {"waitloop", ""},  // built from the schedule, below
    {"setwaits", "Schedule a time and date for the test to begin and end."},
    {"direction", "Uni-Directional = move data in one direction, Bi-Directional = both"},
    {"getdirect", "[CNTL]-[S] to sort directory."},
    {"select_rand", "Select \"Variable\" to avoid possibility of harmonic synchronization. "},
    {"take_note", "[ESC] to abort edit               [F10] to save"},
    {"cache_mode", "Number of unique file names to create at the Target location."},
    {"createfile", "Please wait ... creating file."},
    {"ldview", "Use cursor, PgUp and PgDn keys to browse results. "},
    {"selrwmode", "\"Read Only\" transfers load from \"From\" to memory"},
    {"thres_flags", "Enter threshold values, KR_PROC.BAT will execute when exceeded."},
    {"do_what", "Please wait ... verifying setup... "},
}};

constexpr int prompt_row = 24, info_row = 22;

std::string waitloop_text(Tester& t) {
  Clock& c = t.p.clock();
  return "Scheduled to start " + format_date(t.g.start_date) + " at " +
         format_time_ampm(t.g.start_time) + " --- Currently " + format_date(c.today()) + " " +
         format_time_ampm(c.clock_value());
}
}  // namespace

const char* prompt_text(std::string_view keyword) {
  std::string_view k = clip(keyword);
  for (const auto& [word, text] : prompts)
    if (word == k) return text;
  return nullptr;
}

void STATUS(Tester& t, std::string_view keyword) {
  if (clip(keyword) == "waitloop")
    t.g.prompt = waitloop_text(t);
  else if (const char* text = prompt_text(keyword))
    t.g.prompt = text;
  t.p.screen().put_chars(prompt_row, 2, centred(t.g.prompt, 76));
  if (t.g.info_line_on == 1) t.p.screen().put_beneath(info_row, 1, info_line(t));
  t.p.screen().cursor.visible = false;
}

std::string info_line(Tester& t) {
  const std::string square(1, static_cast<char>(cp437::small_square));
  std::string text = "Memory = " + std::to_string(t.p.mem.free_bytes()) + " " + square +
                     " Path = " + t.p.dos.current() + " " + square + " Version = 1.00S";
  return centred(text, 80);
}

void MEMCHECK(Tester& t) {
  if (t.g.info_line_on == 0) {
    t.g.info_line_on = 1;
    t.p.screen().put_beneath(info_row, 1, info_line(t));
  } else {
    t.g.info_line_on = 0;
    t.p.screen().put_beneath(info_row, 1, std::string(80, ' '));
  }
}

}  // namespace kr::app
