/*
 * Lets the user walk through directories and pick a results file. GETDIRECT reads the current
 * directory into a list, then loops: draw, wait for a key, and scroll, sort, enter a directory or
 * return a file's path. Entering a directory changes the DOS current directory itself, and the
 * list is then read again. ScrollState counts from 1, so the selected entry is top + cursor_row -
 * 1 and its index in the vector one less.
 */
#include "results/dir_picker.h"

#include <algorithm>
#include <cctype>

#include "config/disk_functions.h"
#include "platform/dos/host_names.h"
#include "platform/form/form.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {
constexpr int list_first_row = 6;  // window row of the first list row
constexpr int bar_width = 52;

bool is_results_file(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string after(name.substr(dot + 1));
  for (char& c : after) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "KRD" may stand anywhere after the first dot, in either case: "RUN1.krd" passes, and so does
  // "A.B.KRD".
  return after.find("KRD") != std::string::npos;
}

std::string two_digits(int n, char lead) {
  std::string s = std::to_string(n % 100);
  return s.size() == 1 ? std::string(1, lead) + s : s;
}

void error_window(Tester& t, std::string_view text) {
  form::Window w(t.p.con, {20, 14, 3, 54, attr::error_box, Frame::single, false});
  t.p.con.beep();
  w.text(2, 2, centred(std::string(text) + " - Press any key", 52));
  t.p.con.get_key();
}

// A name shown with the mark for characters the code page lacks names no file: choosing it
// would only fail, or worse, reach another file.
bool choosable(const ListEntry& e) {
  return names_a_file(e.name) && names_a_file(e.extension);
}

std::string joined(const std::string& dir, std::string_view name) {
  // A root such as "C:\" already ends in a backslash; other directories need one. dir must not be
  // empty.
  return dir.back() == '\\' ? dir + std::string(name) : dir + "\\" + std::string(name);
}
}  // namespace

std::vector<ListEntry> read_directory(Tester& t) {
  std::string dir = t.p.dos.current();
  // Three characters mean a drive's root, "C:\", which brings its own backslash.
  std::string pattern = dir.size() == 3 ? dir + "*.*" : dir + "\\*.*";
  DirSearch search(t.p.dos);
  DirEntryBuffer e;
  std::vector<ListEntry> parent, dirs, files;
  SETDIR(search, pattern, e);
  while (true) {
    NEXTDIR(search, e);
    if (search.status.code == err::no_more_files) break;
    if (!search.status.ok()) {
      error_window(t, search.status.text);
      // These two end the listing with what was gathered so far; after another error the search
      // goes on.
      if (search.status.code == err::path_not_found || search.status.code == err::file_not_found)
        break;
      continue;
    }
    if (e.name == ".") continue;
    ListEntry l{"", "", e.size, e.date, e.time, e.attr, ""};
    if (e.name == "..") {
      l.name = "\\.. ";
      l.type = "<PRE DIR>";
      parent.push_back(l);
    } else if (e.attr & dosattr::directory) {
      // The backslash is for display; GETDIRECT takes it off again before changing directory.
      l.name = "\\" + e.name;
      l.type = "<SUB DIR>";
      dirs.push_back(l);
    } else if (is_results_file(e.name)) {
      // is_results_file has made sure that there is a dot.
      size_t dot = e.name.find('.');
      l.name = e.name.substr(0, dot);
      l.extension = e.name.substr(dot + 1);
      files.push_back(l);
    }
  }
  parent.insert(parent.end(), dirs.begin(), dirs.end());
  parent.insert(parent.end(), files.begin(), files.end());
  return parent;
}

std::string list_row(const ListEntry& e) {
  std::string row = pad(e.name, 9) + "  " + pad(e.extension, 3) + "  ";
  row += e.type.empty() ? format_int(static_cast<int64_t>(e.size), 9) : pad(e.type, 9);
  // The packed DOS date holds the day in bits 0 to 4, the month in 5 to 8 and the years since 1980
  // in 9 to 15. 22639 is 15 March 2024: the year comes to 44 + 80 = 124, which two_digits cuts to
  // "24".
  int month = (e.date & 480) >> 5, day = e.date & 31, year = ((e.date & 65024) >> 9) + 80;
  int minute = (e.time & 2016) >> 5, hour = (e.time & 63488) >> 11;
  // Chosen before the hour is reduced, or 13 would become 1 and read as morning.
  const char* half = hour >= 12 ? "pm" : "am";
  if (hour > 12) hour -= 12;
  std::string attrs;
  if (e.attributes & dosattr::system) attrs += "S";
  if (e.attributes & dosattr::read_only) attrs += "R";
  if (e.attributes & dosattr::hidden) attrs += "H";
  row += "  " + two_digits(month, ' ') + "/" + two_digits(day, '0') + "/" + two_digits(year, '0');
  row += "  " + two_digits(hour, ' ') + ":" + two_digits(minute, '0') + half + "  " + attrs;
  return row;
}

// Applies one key to the scroll position. The cases may push top out of range; the clamp after the
// switch brings it back.
void SCROLLIT(ScrollState& s, int k) {
  // A list shorter than the window ends the cursor's range at its last entry.
  const int last_row = static_cast<int>(std::min<int64_t>(s.rows, s.count));
  if (s.cursor_row > last_row && s.count != 0) s.cursor_row = last_row;
  switch (k) {
    case key::Down:
      if (s.cursor_row < last_row)
        ++s.cursor_row;
      else if (s.top <= s.count - last_row)
        ++s.top;
      break;
    case key::Up:
      if (s.cursor_row > 1)
        --s.cursor_row;
      else if (s.top > 1)
        --s.top;
      break;
    case key::PgDn:
      // On the last page there is nothing further to scroll to, so the cursor goes to the bottom;
      // elsewhere it keeps its row.
      if (s.top == s.count - last_row + 1) s.cursor_row = last_row;
      s.top += s.rows;
      break;
    case key::PgUp:
      if (s.top == 1) s.cursor_row = 1;
      s.top -= s.rows;
      break;
    case key::CtrlPgDn:
      s.top = s.count - last_row + 1;
      s.cursor_row = last_row;
      break;
    case key::CtrlPgUp:
      s.top = 1;
      s.cursor_row = 1;
      break;
    default:
      // Brings a requested entry into view near the middle. With 11 rows, target 30 gives top 26,
      // and the cursor then lands on row 5.
      if (s.target != 0 && s.target != s.top + s.cursor_row - 1)
        s.top = s.target - (last_row / 2 - 1);
      break;
  }
  // The lower limit is applied last, so a short list starts at 1: 5 entries in 11 rows give -5,
  // then 1. With 20 entries, PgDn from the top gives 12, cut to 10.
  s.top = std::max<int64_t>(1, std::min<int64_t>(s.top, s.count - s.rows + 1));
  // Worked out after the clamp, so the cursor is on the target even when top was moved.
  if (s.target != 0) s.cursor_row = static_cast<int>(s.target - s.top + 1);
  s.target = 0;
}

namespace {
// Names are compared as DOS compares them, without regard to case.
bool text_less(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The cast matters: toupper on a negative char is undefined.
    return std::toupper(static_cast<unsigned char>(x)) <
           std::toupper(static_cast<unsigned char>(y));
  });
}
}  // namespace

void sort_entries(std::vector<ListEntry>& list, int by) {
  auto key_less = [by](const ListEntry& a, const ListEntry& b) {
    switch (by) {
      case 1:
        return text_less(a.name, b.name);
      case 2:
        return text_less(a.extension, b.extension);
      case 3:
        return a.size < b.size;
      case 4:
        return a.date < b.date;
      default:
        return a.time < b.time;
    }
  };
  // Entries with equal keys keep their order, so sorting by time and then by date leaves each
  // day's files in order of time.
  std::stable_sort(list.begin(), list.end(), key_less);
  // Puts the directories back in front of the files without disturbing the order within either
  // group.
  std::stable_partition(list.begin(), list.end(),
                        [](const ListEntry& e) { return !e.type.empty(); });
}

namespace {
int sort_choice(Tester& t) {
  form::Window w(t.p.con, {2, 14, 4, 55});
  w.text(2, 4, "Sort by:");
  form::Menu m = form::Menu::row(t.p.con, w.row(2),
                                 {{w.col(16), "Name"},
                                  {w.col(24), "Ext"},
                                  {w.col(31), "Size"},
                                  {w.col(39), "Date"},
                                  {w.col(47), "Time"}});
  form::MenuResult r = m.accept();
  // 0 means that no key was chosen, and the caller then leaves the list as it is.
  return r.chosen ? r.item : 0;
}

void draw_list(form::Window& w, const std::vector<ListEntry>& list, const ScrollState& s) {
  for (int row = 1; row <= s.rows; ++row) {
    w.blank(list_first_row + row - 1, 2, bar_width);
    // Both top and row count from 1, hence the 2; rows past the end of the list stay blank.
    size_t i = static_cast<size_t>(s.top + row - 2);
    if (i < list.size()) w.text(list_first_row + row - 1, 3, list_row(list[i]).substr(0, 51));
  }
  if (!list.empty())
    w.console().screen().fill_attr(
        Rect{w.row(list_first_row + s.cursor_row - 1), w.col(2), 1, bar_width}, attr::pulldown_bar);
}
}  // namespace

// Writes name only when a file is chosen; on every other way out it keeps what the caller had.
void GETDIRECT(Tester& t, std::string& name) {
  std::vector<ListEntry> list = read_directory(t);
  if (list.empty()) return;
  form::Window w(t.p.con, {6, 14, 17, 55});
  form::hide_cursor(t.p.con);
  w.text(2, 4, "Current directory:");
  w.text(4, 5, "Filename");
  w.text(4, 21, "Size");
  w.text(4, 32, "Date");
  w.text(4, 41, "Time");
  w.text(4, 49, "Attr");
  ScrollState s;
  auto reread = [&] {
    list = read_directory(t);
    // Another directory has another list, so the old scroll position means nothing there.
    s = ScrollState{};
    s.count = static_cast<int64_t>(list.size());
    w.text(2, 23, pad(t.p.dos.current(), 30));
  };
  s.count = static_cast<int64_t>(list.size());
  w.text(2, 23, pad(t.p.dos.current(), 30));
  while (true) {
    draw_list(w, list, s);
    int k = t.p.con.get_key();
    if (k == key::Esc) return;
    if (k == key::Ins || k == key::Del) {
      t.p.con.beep();
      continue;
    }
    if (k == key::CtrlS) {
      if (int by = sort_choice(t)) sort_entries(list, by);
      continue;
    }
    if (k != key::Enter || list.empty()) {
      SCROLLIT(s, k);
      continue;
    }
    // Refers into list, which reread() replaces, so e must not be used after that call.
    const ListEntry& e = list[static_cast<size_t>(s.top + s.cursor_row - 2)];
    if (!choosable(e)) {
      t.p.con.beep();
      continue;
    }
    if (e.type.empty()) {
      name = joined(t.p.dos.current(), e.name + "." + e.extension);
      return;
    }
    std::string dir = e.type == "<PRE DIR>" ? joined(t.p.dos.current(), "..")
                                            : joined(t.p.dos.current(), e.name.substr(1));
    FileStatus moved = t.p.dos.change_dir(dir);
    // After a failed change the old directory is still current, so its list stays on screen.
    if (!moved.ok()) {
      error_window(t, moved.text);
      continue;
    }
    reread();
    if (list.empty()) return;
  }
}

}  // namespace kr::app
