/*
 * Runs a program on a pseudo-terminal and keeps the screen it draws in a libvterm emulator, so
 * that tests can type keys and read cells. Output is read from the master side by pump and passed
 * to take_in, which takes out terminal queries and sixel images and gives the rest to the
 * emulator. The emulator reports back through PtyCallbacks, which update the Pty or write keys and
 * answers to the program. Nothing is read in the background: the screen changes only while a wait
 * or pump runs. Rows and columns count from 1 here and from 0 in libvterm.
 */
#include "tests/support/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/screen/attr.h"
#include "platform/terminal/ansi_colour.h"
#include "platform/text/utf8.h"

extern char** environ;

namespace kr::test {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// The library hands each callback the pointer registered in the constructor, so the Pty has to
// stay at one address for as long as its emulator lives.
struct PtyCallbacks {
  static Pty& pty(void* user) { return *static_cast<Pty*>(user); }

  static int termprop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_ALTSCREEN) pty(user).alt_screen_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) pty(user).cursor_.visible = value->boolean != 0;
    return 1;
  }
  static int movecursor(VTermPos pos, VTermPos, int, void* user) {
    pty(user).cursor_.row = pos.row + 1;
    pty(user).cursor_.col = pos.col + 1;
    return 1;
  }
  static int bell(void* user) {
    ++pty(user).bells_;
    return 1;
  }
  // Sequences the emulator does not know; the one that matters is an xterm window resize.
  static int csi(const char* leader, const long args[], int argc, const char* intermed,
                 char command, void* user) {
    // Matches CSI 8 ; rows ; columns t, so ESC[8;30;100t asks for 30 rows of 100. Zero tells the
    // library that the sequence was not handled.
    if (leader || intermed || command != 't' || argc < 3 || CSI_ARG(args[0]) != 8) return 0;
    Pty& p = pty(user);
    // Only noted here, because the emulator is still parsing its input; pump resizes once
    // everything has been read. When resizing is not obeyed, the request is swallowed.
    if (p.obey_resize_)
      p.resize_request_ = {static_cast<int>(CSI_ARG(args[1])), static_cast<int>(CSI_ARG(args[2]))};
    return 1;
  }
  // What the emulator sends (keys, answers to queries) goes to the program.
  static void output(const char* bytes, size_t len, void* user) {
    // Short writes are carried on and interrupted ones repeated; any other failure ends the loop
    // without an error. With no master open the bytes are dropped.
    int fd = pty(user).master_;
    while (len > 0 && fd >= 0) {
      ssize_t n = write(fd, bytes, len);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      bytes += n;
      len -= static_cast<size_t>(n);
    }
  }
};

namespace {

// The slots go by position in the library's struct; a null leaves that event unhandled.
const VTermScreenCallbacks screen_callbacks = {
    nullptr, nullptr, PtyCallbacks::movecursor, PtyCallbacks::termprop, PtyCallbacks::bell, nullptr,
    nullptr, nullptr,
};

const VTermParserCallbacks fallbacks = {
    nullptr, nullptr, nullptr, PtyCallbacks::csi, nullptr, nullptr, nullptr,
};

}  // namespace

Pty::Pty(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
  vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks, this);
  // The library refuses a switch to the alternate screen unless this has been enabled, and
  // termprop would then never record it.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_output_set_callback(vt_, PtyCallbacks::output, this);
  vterm_screen_reset(screen_, 1);
}

Pty::~Pty() {
  // Once status_ is set the child has been waited for and its number may belong to another
  // process, so it must not be signalled. SIGKILL cannot be ignored, which keeps the blocking wait
  // from hanging on a stubborn program.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

void Pty::start(const std::vector<std::string>& argv, const std::string& cwd,
                const std::vector<std::string>& env) {
  // pid_ stays set after the program has ended, so each Pty starts one program only.
  if (pid_ > 0) throw std::logic_error("Pty already started");
  if (argv.empty()) throw std::invalid_argument("no program to start");
  // Later assignments win: first this process's environment, then the fixed values, then the
  // caller's entries, which can change or remove either.
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    size_t eq = entry.find('=');
    if (eq != std::string_view::npos) vars[std::string(entry.substr(0, eq))] = entry.substr(eq + 1);
  }
  vars.erase("LINES");  // the size comes from the terminal
  vars.erase("COLUMNS");
  vars.erase("PWD");  // this process's, not the program's
  vars["TERM"] = "xterm-256color";
  vars["LANG"] = "C.UTF-8";
  vars["LC_ALL"] = "C.UTF-8";
  // Milliseconds ncurses waits after Esc for the rest of a key sequence; its default of a second
  // would slow down every Esc.
  vars["ESCDELAY"] = "25";
#ifdef KR_LSAN_SUPPRESSIONS
  if (!vars.contains("LSAN_OPTIONS"))
    vars["LSAN_OPTIONS"] = "suppressions=" KR_LSAN_SUPPRESSIONS ":print_suppressions=0";
#endif
  for (const std::string& e : env) {
    if (e.size() > 1 && e[0] == '-') {  // "-NAME": the program starts without NAME
      vars.erase(e.substr(1));
      continue;
    }
    size_t eq = e.find('=');
    if (eq == std::string::npos) throw std::invalid_argument("environment entry without '=': " + e);
    vars[e.substr(0, eq)] = e.substr(eq + 1);
  }
  // Everything the child needs is built before the fork.
  std::vector<std::string> env_strings;
  for (const auto& [k, v] : vars) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp, args;
  // Pointers are taken only when env_strings is complete, as a later push_back could move the
  // strings and leave them dangling.
  for (std::string& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (std::string& s : argv_copy) args.push_back(s.data());
  args.push_back(nullptr);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  // The child gets the other side as its controlling terminal and standard streams, already at the
  // right size.
  pid_t pid = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid == 0) {
    // _exit keeps the child from running the parent's exit handlers or flushing its copied
    // buffers. Status 126 means the directory could not be entered, 127 that the program did not
    // start. execve does no PATH search, and a relative program path is resolved from cwd.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  pid_ = pid;
  // pump reads until nothing is left; on a blocking descriptor its last read would hang.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

void Pty::send(std::string_view bytes) {
  PtyCallbacks::output(bytes.data(), bytes.size(), this);
}

// Keys go through the emulator, so they are encoded for the modes the program has switched on,
// such as application cursor keys. An unknown name throws.
void Pty::press(std::string_view name) {
  struct Named {
    std::string_view name;
    VTermKey key;
    int mod;
  };
  static const Named named[] = {
      {"Esc", VTERM_KEY_ESCAPE, 0},
      {"Enter", VTERM_KEY_ENTER, 0},
      {"Tab", VTERM_KEY_TAB, 0},
      {"BackTab", VTERM_KEY_TAB, VTERM_MOD_SHIFT},
      {"Backspace", VTERM_KEY_BACKSPACE, 0},
      {"Up", VTERM_KEY_UP, 0},
      {"Down", VTERM_KEY_DOWN, 0},
      {"Left", VTERM_KEY_LEFT, 0},
      {"Right", VTERM_KEY_RIGHT, 0},
      {"Home", VTERM_KEY_HOME, 0},
      {"End", VTERM_KEY_END, 0},
      {"Ins", VTERM_KEY_INS, 0},
      {"Del", VTERM_KEY_DEL, 0},
      {"PgUp", VTERM_KEY_PAGEUP, 0},
      {"PgDn", VTERM_KEY_PAGEDOWN, 0},
      {"Ctrl-PgUp", VTERM_KEY_PAGEUP, VTERM_MOD_CTRL},
      {"Ctrl-PgDn", VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL},
      {"Ctrl-Enter", VTERM_KEY_ENTER, VTERM_MOD_CTRL},
      {"KeypadPlus", VTERM_KEY_KP_PLUS, 0},
  };
  for (const Named& n : named)
    if (n.name == name) return vterm_keyboard_key(vt_, n.key, static_cast<VTermModifier>(n.mod));
  if (name == "Space") return vterm_keyboard_unichar(vt_, ' ', VTERM_MOD_NONE);
  if (name.size() >= 2 && name[0] == 'F') {
    int n = std::atoi(std::string(name.substr(1)).c_str());
    // Comparing the digits again rejects what atoi lets through: "F01" and "F1x" both give 1 but
    // are not "1".
    if (n >= 1 && n <= 12 && name.substr(1) == std::to_string(n))
      return vterm_keyboard_key(vt_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)), VTERM_MOD_NONE);
  }
  for (auto [prefix, mod] : {std::pair{std::string_view("Ctrl-"), VTERM_MOD_CTRL},
                             std::pair{std::string_view("Alt-"), VTERM_MOD_ALT}}) {
    if (name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix) {
      char c = name.back();
      // Capitals are folded, so "Ctrl-C" and "Ctrl-c" press the same key.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c >= 'a' && c <= 'z') return vterm_keyboard_unichar(vt_, static_cast<uint32_t>(c), mod);
    }
  }
  throw std::invalid_argument("no key named " + std::string(name));
}

void Pty::signal(int sig) {
  if (pid_ > 0 && !status_) kill(pid_, sig);
}

void Pty::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The emulator changes first, so that it already has the new size when the program redraws.
  vterm_set_size(vt_, rows, cols);
  if (master_ >= 0) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);  // the kernel tells the program with SIGWINCH
  }
}

// Waits up to wait_ms for the first bytes, then takes all there is; true if anything came. With no
// terminal it sleeps instead, so that loops around it do not spin.
bool Pty::pump(int wait_ms) {
  if (master_ < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    return false;
  }
  pollfd pfd{master_, POLLIN, 0};
  if (poll(&pfd, 1, wait_ms) <= 0) return false;
  bool got = false;
  char buf[65536];
  while (true) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) {
      // EIO: every copy of the program's side is closed; nothing more will come.
      if (n < 0 && errno == EIO) std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
      break;
    }
    take_in(std::string(buf, static_cast<size_t>(n)));
    got = true;
  }
  vterm_screen_flush_damage(screen_);
  if (resize_request_) {
    auto [rows, cols] = *resize_request_;
    resize_request_.reset();
    resize(rows, cols);
  }
  return got;
}

void Pty::answer_queries(std::string device_attributes, std::string cell_size,
                         std::string typed_first) {
  answers_ = Answers{std::move(device_attributes), std::move(cell_size), std::move(typed_first)};
}

// Works in two passes: queries are counted and, where asked for, removed and answered; then images
// are cut out of what is left. An image may span several calls, with in_sixel_ and sixel_ carrying
// it over.
void Pty::take_in(std::string bytes) {
  // The program writes each question whole, in one write. Left in, a question reaches the
  // emulator, which answers what it knows.
  const std::pair<std::string_view, const std::string*> asked[] = {
      {"\x1b[16t", answers_ ? &answers_->cell_size : nullptr},
      {"\x1b[c", answers_ ? &answers_->device_attributes : nullptr}};
  bool typed = false;
  for (const auto& [question, answer] : asked) {
    for (size_t at = bytes.find(question); at != std::string::npos; at = bytes.find(question, at)) {
      ++questions_;
      // With neither answers nor silence set, the question stays in for the emulator and the
      // search moves past it. In the other cases erasing it brings the next bytes to the same
      // position, so at stays.
      if (!answers_ && !silent_) {
        at += question.size();
        continue;
      }
      bytes.erase(at, question.size());
      if (silent_) continue;
      // Sent once per call, ahead of the first answer, like keys typed before the terminal
      // replied.
      if (!typed)
        PtyCallbacks::output(answers_->typed_first.data(), answers_->typed_first.size(), this);
      typed = true;
      PtyCallbacks::output(answer->data(), answer->size(), this);
    }
  }
  while (!bytes.empty()) {
    if (!in_sixel_) {
      const size_t start = bytes.find("\x1bP");
      // What comes before an image goes to the emulator first, so that the cursor stands
      // where the image goes.
      vterm_input_write(vt_, bytes.data(), std::min(start, bytes.size()));
      if (start == std::string::npos) break;
      in_sixel_ = true;
      sixel_.clear();
      bytes.erase(0, start);
      VTermPos at{};
      vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
      sixel_at_ = {at.row + 1, at.col + 1};
    }
    // The end may come split over two reads: looked for from the image's last byte on.
    const size_t from = sixel_.empty() ? 0 : sixel_.size() - 1;
    sixel_ += bytes;
    const size_t end = sixel_.find("\x1b\\", from);
    if (end == std::string::npos) break;
    // What follows the terminator goes round the loop again, so text or a second image in the same
    // read is handled too.
    bytes = sixel_.substr(end + 2);
    sixel_.resize(end + 2);
    in_sixel_ = false;
    ++sixel_images_;
    last_sixel_ = sixel_;
    sixels_.push_back({sixel_at_.first, sixel_at_.second, std::move(sixel_)});
    sixel_.clear();
  }
}

void Pty::settle() {
  // A screen update can arrive in several writes; what is read is only complete once the
  // program has been quiet for a moment.
  const auto limit = Clock::now() + std::chrono::seconds(2);
  // Quiet means 30 ms without output; the limit stops a program that never pauses from holding the
  // test.
  while (pump(30) && Clock::now() < limit) {
  }
}

bool Pty::reap(bool block) {
  if (status_) return true;
  if (pid_ <= 0) return false;
  int st = 0;
  pid_t r = waitpid(pid_, &st, block ? 0 : WNOHANG);
  if (r != pid_) return false;
  // A signal death is reported as a shell does: SIGKILL, number 9, gives 137.
  status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return true;
}

bool Pty::wait_until(const std::function<bool()>& condition, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (true) {
    // Tested again after settling, since a half-drawn screen can match for a moment. The deadline
    // is checked after the condition, so a timeout of 0 still tests once, and settling may run
    // past it.
    if (condition()) {
      settle();
      if (condition()) return true;
    }
    if (Clock::now() >= deadline) return false;
    pump(10);
  }
}

bool Pty::wait_for_text(std::string_view text, int timeout_ms) {
  return wait_until([&] { return contains(text); }, timeout_ms);
}

bool Pty::wait_for_text_at(int row, int col, std::string_view text, int timeout_ms) {
  // Counted in characters, not bytes: a two-byte letter still fills one cell.
  const int len = static_cast<int>(decode_utf8(text).size());  // a character a cell
  return wait_until([&] { return this->text(row, col, len) == text; }, timeout_ms);
}

std::optional<int> Pty::wait_exit(int timeout_ms) {
  if (!wait_until([&] { return reap(false); }, timeout_ms)) return std::nullopt;
  return status_;  // what the program wrote last has been read while settling
}

char32_t Pty::unicode(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return U' ';
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  // An empty cell reads as a space, as does a position off the screen; of a cell with combining
  // marks only the base character is returned.
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

uint8_t Pty::attr(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return attr::plain;
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  // Colours outside the sixteen read as the defaults, which no screen here uses.
  auto index = [](const VTermColor& c, bool fg) -> uint8_t {
    if (VTERM_COLOR_IS_INDEXED(&c) &&
        !(fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) && c.indexed.idx < 16)
      return c.indexed.idx;
    return fg ? 7 : 0;
  };
  uint8_t fg = index(cell.fg, true), bg = index(cell.bg, false);
  // Brightening comes before the swap, so bold reversed text with colour 1 ends up with background
  // 9.
  if (cell.attrs.bold && fg < 8) fg += 8;
  if (cell.attrs.reverse) std::swap(fg, bg);
  return make_attr(ansi::to_pc(fg), ansi::to_pc(bg));
}

std::string Pty::text(int row, int col, int len) const {
  // A negative length reads to the right edge: from column 10 of 80 that is 71 cells.
  if (len < 0) len = cols_ - col + 1;
  std::string out;
  for (int c = col; c < col + len; ++c) append_utf8(out, unicode(row, c));
  return out;
}

bool Pty::contains(std::string_view text) const {
  // Each row is searched alone, so text that wraps onto the next row is not found.
  for (int r = 1; r <= rows_; ++r)
    if (this->text(r).find(text) != std::string::npos) return true;
  return false;
}

bool Pty::line_mode() const {
  termios t{};
  if (master_ < 0 || tcgetattr(master_, &t) != 0) return false;
  // True when the terminal both gathers lines and echoes, as a shell expects; full-screen programs
  // usually turn these off.
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

std::string Pty::dump() const {
  std::string out = "screen " + std::to_string(cols_) + " x " + std::to_string(rows_) + ":\n";
  for (int r = 1; r <= rows_; ++r) {
    std::string num = std::to_string(r);
    // Row numbers are padded to three places so that the bars line up.
    out += std::string(3 - std::min<size_t>(num.size(), 3), ' ') + num + "|" + text(r) + "|\n";
  }
  return out;
}

}  // namespace kr::test
