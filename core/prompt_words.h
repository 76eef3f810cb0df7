// The key words of the prompt line and what each shows. A program whose prompts differ
// gets a table of its own beside this one, and its own word type.
#pragma once

#include <array>
#include <string_view>

#include "core/keyword.h"

namespace kr::app {

enum class PromptKind {
  text,             // the entry's fixed text
  scheduled_start,  // built from the schedule and the clock
  keeps_previous    // used on purpose: the text set last is shown again
};

struct PromptEntry {
  constexpr PromptEntry(std::string_view w, const char* t)
      : word(w), kind(PromptKind::text), text(t) {}
  constexpr PromptEntry(std::string_view w, PromptKind k) : word(w), kind(k) {}
  std::string_view word;
  PromptKind kind;
  const char* text = "";
};

inline constexpr std::array<PromptEntry, 24> tester_prompts = {{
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
    {"waitloop", PromptKind::scheduled_start},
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
    // Each sample of a run sets it: the run's prompt stays, the information line is
    // refreshed.
    {"snorting", PromptKind::keeps_previous},
}};

using StatusWord = KeyWord<tester_prompts>;

}  // namespace kr::app
