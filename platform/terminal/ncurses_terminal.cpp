#include "platform/terminal/ncurses_terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/files/whole_io.h"
#include "platform/graphics/cells_render.h"
#include "platform/graphics/pixel_render.h"
#include "platform/screen/keys.h"
#include "platform/system/exit_request.h"
#include "platform/terminal/ansi_colour.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_answers.h"
#include "platform/text/cp437.h"

namespace kr {

namespace {

// Where the signal handler writes the number of each signal it catches: a handler can do
// nothing else safely, and the key loop polls the other end beside the keyboard.
volatile std::sig_atomic_t signal_write_fd = -1;

extern "C" void note_signal(int sig) {
  int saved = errno;
  if (sig == SIGHUP || sig == SIGTERM) note_exit_request();
  unsigned char b = static_cast<unsigned char>(sig);
  if (signal_write_fd >= 0) {
    ssize_t n = write(signal_write_fd, &b, 1);
    (void)n;  // a full pipe already holds a note of this signal
  }
  errno = saved;
}

void set_handler(int sig, void (*handler)(int), struct sigaction* old = nullptr) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, old);
}

using files::write_all;

}  // namespace

NcursesTerminal::NcursesTerminal() {
  // Only the character set follows the user's locale: numbers and dates keep their own form.
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  decoder_ = KeyDecoder(esc_delay_ms(std::getenv("ESCDELAY")), utf8_);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("the program needs a terminal on its input and output");
  take_terminal();
  learn_key_sequences();
  if (pipe2(signal_pipe_.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
    std::string why = std::strerror(errno);
    endwin();
    delscreen(curses_);
    throw std::runtime_error("no pipe for signals: " + why);
  }
  install_signal_handlers();
  wait_for_size();
}

NcursesTerminal::~NcursesTerminal() {
  shutdown();
  if (curses_) delscreen(curses_);
  for (int fd : signal_pipe_)
    if (fd >= 0) close(fd);
}

void NcursesTerminal::take_terminal() {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0')
    throw std::runtime_error("TERM is not set, so the terminal type is unknown");
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr)
    throw std::runtime_error(std::string("the terminal type \"") + type + "\" is unknown");
  set_term(curses_);
  // Every screen is drawn by moving the cursor; without that the user would see nothing.
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(curses_);
    curses_ = nullptr;
    throw std::runtime_error(std::string("the terminal \"") + type + "\" cannot move its cursor");
  }
  active_ = true;
  raw();  // Ctrl-C and Ctrl-Z arrive as bytes
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  meta(stdscr, TRUE);
  keypad(stdscr, TRUE);  // only for the terminal's keypad mode: keys are decoded from bytes
  typeahead(-1);         // a waiting key must not cut a screen update short
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);  // Ctrl-S and Ctrl-Q are keys
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  def_prog_mode();
  if (has_colors()) {
    start_color();
    if (COLORS >= 16)
      colours_ = Colours::sixteen;
    else if (COLORS >= 8)
      colours_ = Colours::eight;
  }
  getmaxyx(stdscr, rows_, cols_);
}

void NcursesTerminal::ask_terminal() {
  // A terminal answers within a few milliseconds, in the order asked; one that does not
  // know a request says nothing, and the cursor position report, asked last and answered
  // by every terminal, ends the wait. A terminal that answers nothing at all costs the
  // whole wait, once.
  constexpr int answer_wait_ms = 300;
  asked_ = true;
  const char* chosen = std::getenv("KORVALEN_GRAPHICS");
  const std::string_view override_value = chosen ? chosen : "";
  if (override_value == "cells") return;  // nothing to learn
  write_all(STDOUT_FILENO, std::string(gk::ask_cell_size) + std::string(gk::ask_device_attributes) +
                               std::string(gk::ask_cursor_position));
  std::string got;
  const int64_t until = monotonic_ms() + answer_wait_ms;
  while (!answers_complete(got)) {
    const int64_t left = until - monotonic_ms();
    if (left <= 0) break;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char buf[256];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      hangup_ = true;  // the terminal went away
      break;
    }
    got.append(buf, static_cast<size_t>(n));
  }
  const TerminalAnswers a = split_answers(got);
  graph_show_ = gk::graph_show(override_value, gk::answer_has_sixel(a.device_attributes));
  cell_pixels_ = gk::parse_cell_size(a.cell_size);
  // Keys typed while the terminal answered are the program's first keys.
  if (!a.keys.empty()) decoder_.feed(a.keys, monotonic_ms());
}

TerminalTraits NcursesTerminal::traits() const {
  const int n = colours_ == Colours::sixteen ? 16 : colours_ == Colours::eight ? 8 : 0;
  return {utf8_, n, rows_, cols_};
}

void NcursesTerminal::present_graph(gk::DisplayList& list) {
  const bool whole = graph_ != &list || !graph_valid_;
  graph_ = &list;
  if (!active_ || suspended_) return;
  if (!asked_) ask_terminal();
  draw_graph(whole);
}

void NcursesTerminal::end_graph() {
  if (graph_ == nullptr) return;
  graph_ = nullptr;
  graph_valid_ = false;
  redraw();  // the text screen comes back whole, over every cell and pixel of the graph
}

void NcursesTerminal::draw_graph(bool whole) {
  if (!big_enough()) {
    show_size_notice();
    graph_valid_ = false;
    return;
  }
  const gk::Box damage = graph_->take_damage();
  if (whole) {
    werase(stdscr);
    clearok(curscr, TRUE);
    shown_valid_ = false;  // the text screen is drawn whole when it comes back
  }
  if (graph_show_ == gk::GraphShow::sixel)
    draw_graph_sixel(whole, damage);
  else
    draw_graph_cells(whole, damage);
  graph_valid_ = true;
}

void NcursesTerminal::draw_graph_cells(bool whole, const gk::Box& damage) {
  gk::CellGrid before;
  if (whole) {
    grid_ = gk::render_cells(*graph_, rows_, cols_);
  } else {
    if (damage.empty()) return;
    before = grid_;
    gk::render_cells(*graph_, damage, grid_);
  }
  for (int r = 0; r < grid_.rows; ++r)
    for (int c = 0; c < grid_.cols; ++c)
      if (whole || grid_.at(r, c) != before.at(r, c)) draw_cell(r + 1, c + 1, grid_.at(r, c));
  curs_set(0);
  cursor_visible_ = 0;
  wrefresh(stdscr);
}

void NcursesTerminal::draw_graph_sixel(bool whole, const gk::Box& damage) {
  // Cells of 10 x 20 pixels when the terminal says nothing of their size.
  winsize ws{};
  gk::PixelSize cell{10, 20};
  if (cell_pixels_)
    cell = *cell_pixels_;
  else if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0)
    cell = {ws.ws_xpixel / std::max<int>(ws.ws_col, 1), ws.ws_ypixel / std::max<int>(ws.ws_row, 1)};
  // Off the last row: an image reaching it would scroll the screen.
  if (whole || !sixel_ || !sixel_->fits(rows_ - 1, cols_, cell)) {
    sixel_.emplace(rows_ - 1, cols_, cell);
    curs_set(0);
    cursor_visible_ = 0;
    wrefresh(stdscr);
    write_all(STDOUT_FILENO, sixel_->whole(*graph_));
    return;
  }
  const std::string changed = sixel_->update(*graph_, damage);
  if (!changed.empty()) write_all(STDOUT_FILENO, changed);
}

// The sequences the terminal's description gives for the keys with codes, extended names
// (kPRV5, kNXT5, kpADD) included; the decoder knows xterm's forms for whatever it lacks.
void NcursesTerminal::learn_key_sequences() {
  constexpr std::pair<const char*, int> caps[] = {
      {"kcuu1", key::Up},     {"kcud1", key::Down},     {"kcub1", key::Left},
      {"kcuf1", key::Right},  {"khome", key::Home},     {"kend", key::End},
      {"kich1", key::Ins},    {"kdch1", key::Del},      {"kpp", key::PgUp},
      {"knp", key::PgDn},     {"kPRV5", key::CtrlPgUp}, {"kNXT5", key::CtrlPgDn},
      {"kcbt", key::BackTab}, {"kent", key::Enter},     {"kpADD", key::KeypadPlus},
      {"kf1", key::F1},       {"kf2", key::F2},         {"kf3", key::F3},
      {"kf4", key::F4},       {"kf5", key::F5},         {"kf6", key::F6},
      {"kf7", key::F7},       {"kf8", key::F8},         {"kf9", key::F9},
      {"kf10", key::F10},
  };
  for (const auto& [name, k] : caps) {
    const char* seq = tigetstr(name);
    if (seq != nullptr && seq != reinterpret_cast<const char*>(-1)) decoder_.define(seq, k);
  }
}

void NcursesTerminal::install_signal_handlers() {
  signal_write_fd = signal_pipe_[1];
  for (size_t i = 0; i < handled_signals.size(); ++i)
    set_handler(handled_signals[i], note_signal, &old_actions_[i]);
}

void NcursesTerminal::restore_signal_handlers() {
  for (size_t i = 0; i < handled_signals.size(); ++i)
    sigaction(handled_signals[i], &old_actions_[i], nullptr);
  signal_write_fd = -1;
}

void NcursesTerminal::shutdown() {
  if (!active_) return;
  active_ = false;
  if (!suspended_) endwin();
  restore_signal_handlers();
}

void NcursesTerminal::wait_for_size() {
  update_size();
  if (big_enough()) return;
  write_all(STDOUT_FILENO, "\x1b[8;25;80t");  // an xterm resizes itself on this
  const int64_t notice_at = monotonic_ms() + 500;
  bool noticed = false;
  while (!big_enough() && !hangup_) {
    int64_t now = monotonic_ms();
    if (!noticed && now >= notice_at) {
      show_size_notice();
      noticed = true;
    }
    pump(noticed ? -1 : static_cast<int>(notice_at - now));
    // Ctrl-C here ends the program: there is nothing on the screen yet to stop.
    while (std::optional<int> k = take_key())
      if (*k == key::CtrlBreak) hangup_ = true;
  }
}

void NcursesTerminal::update_size() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
    resizeterm(rows_, cols_);
  }
  getmaxyx(stdscr, rows_, cols_);
}

void NcursesTerminal::present(const Screen& s) {
  wanted_ = s;
  if (active_ && !suspended_ && graph_ == nullptr) draw(wanted_);
}

void NcursesTerminal::redraw() {
  if (!active_ || suspended_) return;
  if (graph_ != nullptr) {
    draw_graph(true);
    return;
  }
  werase(stdscr);
  clearok(curscr, TRUE);
  shown_valid_ = false;
  cursor_visible_ = -1;
  draw(wanted_);
}

void NcursesTerminal::draw(const Screen& s) {
  if (!big_enough()) {
    show_size_notice();
    return;
  }
  bool changed = !shown_valid_;
  for (int r = 1; r <= Screen::rows; ++r)
    for (int c = 1; c <= Screen::cols; ++c)
      if (!shown_valid_ || shown_.at(r, c) != s.at(r, c)) {
        draw_cell(r, c, s.at(r, c));
        changed = true;
      }
  shown_ = s;
  shown_valid_ = true;
  int visible = s.cursor.visible ? 1 : 0;
  if (visible != cursor_visible_) {
    curs_set(visible);
    cursor_visible_ = visible;
    changed = true;
  }
  if (visible) {
    int y = 0, x = 0;
    getyx(stdscr, y, x);
    int want_y = std::clamp(s.cursor.row, 1, Screen::rows) - 1;
    int want_x = std::clamp(s.cursor.col, 1, Screen::cols) - 1;
    if (y != want_y || x != want_x) changed = true;
    wmove(stdscr, want_y, want_x);
  }
  if (changed) wrefresh(stdscr);
}

short NcursesTerminal::colour_pair(int fg, int bg) {
  short& pair = pairs_[static_cast<size_t>(fg * 16 + bg)];
  if (pair == 0 && next_pair_ < COLOR_PAIRS && next_pair_ <= 256) {
    init_pair(next_pair_, static_cast<short>(fg), static_cast<short>(bg));
    pair = next_pair_++;
  }
  return pair;
}

void NcursesTerminal::draw_cell(int row, int col, const Cell& cell) {
  const int fg = fg_of(cell.attr), bg = bg_of(cell.attr);
  attr_t attrs = A_NORMAL;
  short pair = 0;
  switch (colours_) {
    case Colours::sixteen:
      pair = colour_pair(ansi::of_pc[fg], ansi::of_pc[bg]);
      break;
    case Colours::eight:  // bright foregrounds as bold; backgrounds lose their brightness
      pair = colour_pair(ansi::of_pc[fg] & 7, ansi::of_pc[bg] & 7);
      if (fg >= 8) attrs |= A_BOLD;
      break;
    case Colours::none:
      // The windows' black and blue stay as they are; every other background (selection
      // bars, panels, boxes) shows in reverse video, so the chosen item can be seen.
      if (bg != pc::black && bg != pc::blue) attrs |= A_REVERSE;
      if (fg >= 8) attrs |= A_BOLD;
      break;
  }
  if (utf8_) {
    // A cell holds one column's character; should this locale measure it otherwise, the
    // replacement character keeps the columns after it in place.
    wchar_t ch = static_cast<wchar_t>(cell.ch);
    if (wcwidth(ch) != 1) ch = wcwidth(L'\uFFFD') == 1 ? L'\uFFFD' : L'?';
    wchar_t text[2] = {ch, L'\0'};
    cchar_t cc{};
    setcchar(&cc, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &cc);
  } else {
    const cp437::Fallback f = cp437::fallback_of(cell.ch);
    chtype ch = f.line != 0 ? NCURSES_ACS(f.line)
                            : static_cast<chtype>(static_cast<unsigned char>(f.ascii));
    mvwaddch(stdscr, row - 1, col - 1, ch | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
  }
}

void NcursesTerminal::show_size_notice() {
  werase(stdscr);
  const std::vector<std::string> lines = size_notice_lines(cols_, rows_);
  for (size_t i = 0; i < lines.size(); ++i)
    mvwaddnstr(stdscr, static_cast<int>(i), 0, lines[i].c_str(), cols_);
  curs_set(0);
  cursor_visible_ = 0;
  shown_valid_ = false;
  wrefresh(stdscr);
}

std::optional<int> NcursesTerminal::read_key(int timeout_ms) {
  if (!active_) return key::Hangup;
  const int64_t deadline = monotonic_ms() + std::max(timeout_ms, 0);
  while (true) {
    if (hangup_) return key::Hangup;
    int64_t now = monotonic_ms();
    decoder_.tick(now);
    if (std::optional<int> k = take_key()) return k;
    if (hangup_) return key::Hangup;
    int64_t wait = -1;
    bool last_look = false;
    if (timeout_ms >= 0) {
      wait = std::max<int64_t>(deadline - now, 0);
      last_look = wait == 0;
    }
    // Bytes held for their delay (a lone Esc) are a key already typed, which a look may
    // read only now, when it came during a copy: even a look waits for them to settle.
    if (std::optional<int64_t> settle_at = decoder_.deadline()) {
      int64_t until = std::max<int64_t>(*settle_at - now, 0);
      if (last_look && until > 0) {
        wait = until;
        last_look = false;
      } else {
        wait = wait < 0 ? until : std::min(wait, until);
      }
    }
    pump(static_cast<int>(std::min<int64_t>(wait, INT_MAX)));
    if (last_look) {
      decoder_.tick(monotonic_ms());
      if (std::optional<int> k = take_key()) return k;
      if (decoder_.deadline() && !hangup_) continue;
      return hangup_ ? std::optional<int>(key::Hangup) : std::nullopt;
    }
  }
}

void NcursesTerminal::pump(int wait_ms) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_pipe_[0], POLLIN, 0}};
  int n = poll(fds, 2, wait_ms);
  if (n < 0) {
    if (errno != EINTR) hangup_ = true;
    return;
  }
  if (fds[1].revents & POLLIN) handle_signals();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buf[256];
    ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
    if (got > 0)
      decoder_.feed(std::string_view(buf, static_cast<size_t>(got)), monotonic_ms());
    else if (got == 0 || (errno != EINTR && errno != EAGAIN))
      hangup_ = true;  // the terminal went away
  }
}

void NcursesTerminal::handle_signals() {
  bool resized = false, continued = false, stop = false;
  unsigned char sigs[64];
  ssize_t n;
  while ((n = read(signal_pipe_[0], sigs, sizeof sigs)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      switch (sigs[i]) {
        case SIGHUP:
        case SIGTERM:
          hangup_ = true;
          break;
        case SIGINT:
          events_.push_back(key::CtrlBreak);
          break;
        case SIGWINCH:
          resized = true;
          break;
        case SIGCONT:
          continued = true;
          break;
        case SIGTSTP:
          stop = true;
          break;
        default:
          break;
      }
    }
  }
  if (stop) suspend_self();
  if (continued && active_ && !suspended_) reset_prog_mode();  // the shell may have changed modes
  if (resized || continued) {
    update_size();
    redraw();
  }
}

std::optional<int> NcursesTerminal::take_key() {
  while (true) {
    int k;
    if (!events_.empty()) {
      k = events_.front();
      events_.pop_front();
    } else if (std::optional<int> d = decoder_.next()) {
      k = *d;
    } else {
      return std::nullopt;
    }
    if (k == key::ctrl('Z')) {
      suspend_self();
      continue;
    }
    // On a terminal too small to show the screen the user cannot see what a key would
    // answer; only the keys that stop the program get through.
    if (!big_enough() && k != key::CtrlBreak && k != key::Esc) continue;
    return k;
  }
}

void NcursesTerminal::suspend_self() {
  if (!active_ || suspended_) return;
  endwin();
  struct sigaction ours {};
  set_handler(SIGTSTP, SIG_DFL, &ours);
  raise(SIGTSTP);  // stops here until the shell continues the program
  sigaction(SIGTSTP, &ours, nullptr);
  update_size();
  redraw();
}

void NcursesTerminal::bell() {
  if (active_ && !suspended_) beep();
}

void NcursesTerminal::suspend() {
  if (!active_ || suspended_) return;
  endwin();
  suspended_ = true;
  // Ctrl-Z now stops the other program and this one together, as a shell expects.
  set_handler(SIGTSTP, SIG_DFL);
}

void NcursesTerminal::resume() {
  if (!active_ || !suspended_) return;
  suspended_ = false;
  set_handler(SIGTSTP, note_signal);
  // A Ctrl-C meanwhile was the other program's; a hang-up still counts, and the size is
  // read afresh below.
  unsigned char sigs[64];
  ssize_t n;
  while ((n = read(signal_pipe_[0], sigs, sizeof sigs)) > 0)
    for (ssize_t i = 0; i < n; ++i)
      if (sigs[i] == SIGHUP || sigs[i] == SIGTERM) hangup_ = true;
  decoder_.reset();  // what was typed meanwhile belonged to the other program
  update_size();
  redraw();
}

}  // namespace kr
