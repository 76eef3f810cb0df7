// Runs a program in a pseudo-terminal read by a real terminal emulator (libvterm), so that an
// end-to-end test can press keys and read what the screen shows: characters and PC colours
// at rows and columns counted from 1, as the screens are described.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace kr::test {

class Pty {
 public:
  // The terminal's size is set before the program starts.
  explicit Pty(int rows = 25, int cols = 80);
  ~Pty();  // kills a program still running
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // Starts argv[0] (a path) in cwd. Its environment is this process's with TERM=xterm-256color,
  // a UTF-8 locale and ESCDELAY=25, then env ("NAME=value", or "-NAME" to leave NAME out)
  // on top.
  void start(const std::vector<std::string>& argv, const std::string& cwd = ".",
             const std::vector<std::string>& env = {});
  pid_t pid() const { return pid_; }

  // Input, as the terminal would send it.
  void send(std::string_view bytes);
  // A key by name: "Esc", "Enter", "Tab", "BackTab", "Backspace", "Space", "Up", "Down",
  // "Left", "Right", "Home", "End", "Ins", "Del", "PgUp", "PgDn", "Ctrl-PgUp", "Ctrl-PgDn",
  // "Ctrl-Enter", "KeypadPlus", "F1".."F10", "Ctrl-<letter>", "Alt-<letter>". The emulator
  // encodes it for the modes the program set. Throws std::invalid_argument for other names.
  void press(std::string_view name);
  void type(std::string_view utf8_text) { send(utf8_text); }
  void signal(int sig);

  // Resizes the terminal, as a user dragging the window would.
  void resize(int rows, int cols);
  // Whether the terminal obeys a program's request to resize it (CSI 8;rows;cols t), as an
  // xterm that allows window operations does. Off at first.
  void obey_resize_requests(bool on) { obey_resize_ = on; }
  // What the program hears when it asks the terminal about itself. By default the
  // emulator's own answers go back, relayed like keys (its device attributes list no
  // sixel graphics; it does not say its cell size). Set before start, the harness answers
  // the device attributes request and the cell size request itself with these instead,
  // after typed_first: keys the user types just before the terminal answers.
  void answer_queries(std::string device_attributes, std::string cell_size,
                      std::string typed_first = "");
  // Set before start: the terminal answers no question about itself, as one that does not
  // know them.
  void stay_silent() { silent_ = true; }
  // The questions about the terminal (device attributes, cell size) the program has asked
  // so far, counted one by one whoever answers them.
  int questions() const { return questions_; }
  // Sixel images the program sent: how many, and the last one whole.
  int sixel_images() const { return sixel_images_; }
  const std::string& last_sixel() const { return last_sixel_; }
  // Every image in the order sent, with the cell (from 1) where its top left stands: where
  // the cursor stood when it began.
  struct SixelImage {
    int row = 1, col = 1;
    std::string data;
  };
  const std::vector<SixelImage>& sixels() const { return sixels_; }

  // Waits (reading the program's output) until the condition holds and the program has
  // stopped writing for a moment, so that what is read is a whole screen update; false when
  // the time ran out. Text is UTF-8, matched within a row.
  bool wait_until(const std::function<bool()>& condition, int timeout_ms = 10000);
  bool wait_for_text(std::string_view text, int timeout_ms = 10000);
  bool wait_for_text_at(int row, int col, std::string_view text, int timeout_ms = 10000);
  // The program's exit status (128 + the signal when a signal ended it); nothing when it
  // is still running after the time.
  std::optional<int> wait_exit(int timeout_ms = 10000);

  // The screen. Cells past the edge read as blanks.
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  std::string text(int row, int col = 1, int len = -1) const;  // UTF-8; len -1: to the end
  bool contains(std::string_view text) const;
  char32_t unicode(int row, int col) const;  // a blank cell reads as U' '
  // The PC attribute of a cell, read back from the terminal's colour indexes (bold with a
  // dark colour counts as its bright form; the default colours as light grey on black).
  uint8_t attr(int row, int col) const;
  struct Cursor {
    int row = 1, col = 1;
    bool visible = true;
  };
  Cursor cursor() const { return cursor_; }
  bool alternate_screen() const { return alt_screen_; }
  int bells() const { return bells_; }
  // Whether the terminal's line discipline is back in its normal mode (canonical, echo).
  bool line_mode() const;
  // The whole screen as text with row numbers, for failure messages.
  std::string dump() const;

 private:
  // Takes in what the program wrote, waiting up to wait_ms for it; whether anything came.
  bool pump(int wait_ms);
  void settle();
  bool reap(bool block);

  friend struct PtyCallbacks;  // the emulator's callbacks, beside the code

  int rows_, cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool alt_screen_ = false;
  Cursor cursor_;
  int bells_ = 0;
  bool obey_resize_ = false;
  struct Answers {
    std::string device_attributes, cell_size, typed_first;
  };
  std::optional<Answers> answers_;
  bool silent_ = false;
  int questions_ = 0;
  // Gives the emulator the program's output but for what it does not show: the questions
  // the harness answers itself, and sixel images, which are kept with the cell they start at.
  void take_in(std::string bytes);
  std::string sixel_;  // an image still coming in
  bool in_sixel_ = false;
  int sixel_images_ = 0;
  std::string last_sixel_;
  std::pair<int, int> sixel_at_{1, 1};
  std::vector<SixelImage> sixels_;
  std::optional<std::pair<int, int>> resize_request_;
};

}  // namespace kr::test
