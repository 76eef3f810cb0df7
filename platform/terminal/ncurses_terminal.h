// The terminal the user sees: ncurses shows the cell screen, keys are read as bytes and
// decoded by the key decoder, so that decoding behaves the same here as in its tests.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/graphics/cell_grid.h"
#include "platform/graphics/sixel.h"
#include "platform/graphics/sixel_screen.h"
#include "platform/screen/screen.h"
#include "platform/system/exit_list.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal.h"

struct screen;  // ncurses's SCREEN, kept out of every other file

namespace kr {

class NcursesTerminal final : public Terminal {
 public:
  // Takes the terminal on stdin and stdout (raw keys, no flow control, colours, the
  // alternate screen). Waits while the terminal is smaller than 80 x 25, asking an xterm to
  // grow first. Throws std::runtime_error when there is no usable terminal.
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void present(const Screen& s) override;
  // Ctrl-Z suspends the program inside; SIGHUP, SIGTERM and a terminal that went away give
  // key::Hangup (for good), SIGINT and Ctrl-C key::CtrlBreak.
  std::optional<int> read_key(int timeout_ms) override;
  void bell() override;
  void suspend() override;
  void resume() override;
  TerminalTraits traits() const override;
  // The graph as braille cells over the whole terminal, or as a sixel image when the
  // terminal reported sixel graphics (KORVALEN_GRAPHICS=cells|sixel decides otherwise).
  void present_graph(gk::DisplayList& list) override;
  void end_graph() override;

  // Gives the terminal back as it was found. Safe to call more than once, and the only
  // thing the exit list needs to call.
  void shutdown();
  // Puts shutdown() on the exit list, so that every way out gives the terminal back first.
  void join(ExitList& exits) {
    exits.add("terminal", [this] { shutdown(); });
  }

 private:
  enum class Colours { none, eight, sixteen };

  void take_terminal();
  // Asks the terminal whether it shows sixel images and how large its cells are. Only a
  // graph needs to know, so the question waits for the first one shown: a program that
  // shows none never asks, and none waits for an answer before its first screen. Keys typed
  // while the terminal answers are kept as keys, the answers never taken for keys.
  void ask_terminal();
  void draw_graph(bool whole);
  void draw_graph_cells(bool whole, const gk::Box& damage);
  void draw_graph_sixel(bool whole, const gk::Box& damage);
  void learn_key_sequences();
  void install_signal_handlers();
  void restore_signal_handlers();
  void wait_for_size();
  bool big_enough() const { return rows_ >= Screen::rows && cols_ >= Screen::cols; }

  void draw(const Screen& s);
  void draw_cell(int row, int col, const Cell& cell);
  void show_size_notice();
  void redraw();
  void update_size();
  short colour_pair(int fg, int bg);

  // Waits up to wait_ms (negative: without limit) for bytes or signals, and takes them in.
  void pump(int wait_ms);
  void handle_signals();
  std::optional<int> take_key();
  void suspend_self();

  struct screen* curses_ = nullptr;
  bool active_ = false;     // between taking the terminal and shutdown()
  bool suspended_ = false;  // handed to another program
  bool utf8_ = false;
  Colours colours_ = Colours::none;
  std::array<short, 256> pairs_{};  // colour pair of each (fg, bg), 0 while not allocated
  short next_pair_ = 1;
  int rows_ = 0, cols_ = 0;

  Screen wanted_;  // the screen last presented
  Screen shown_;   // what the terminal shows, when shown_valid_
  bool shown_valid_ = false;
  int cursor_visible_ = -1;

  bool asked_ = false;  // ask_terminal() has run; graph_show_ and cell_pixels_ hold its answers
  gk::GraphShow graph_show_ = gk::GraphShow::cells;
  std::optional<gk::PixelSize> cell_pixels_;  // from the terminal's answer
  gk::DisplayList* graph_ = nullptr;          // the graph shown, while one is
  bool graph_valid_ = false;                  // the terminal shows graph_ as last drawn
  gk::CellGrid grid_;
  std::optional<gk::SixelScreen> sixel_;  // the picture the terminal shows, in sixel

  KeyDecoder decoder_;
  std::deque<int> events_;  // keys that came as signals
  bool hangup_ = false;
  std::array<int, 2> signal_pipe_{-1, -1};
  static constexpr std::array<int, 6> handled_signals{SIGHUP,   SIGTERM, SIGINT,
                                                      SIGWINCH, SIGCONT, SIGTSTP};
  std::array<struct sigaction, handled_signals.size()> old_actions_{};
};

}  // namespace kr
