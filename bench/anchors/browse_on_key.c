/* The yardstick for opening the results browser from its key: a C program that shows a
 * screen with "Main Menu" on its prompt line, and at a key reads the results file, sums
 * both directions' durations and draws the browser's window with its first page, then
 * waits for the next key. Its argument is the results file. */
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>

#include "bench/anchors/records_reader.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  setlocale(LC_CTYPE, "");
  SCREEN* s = newterm(NULL, stdout, stdin);
  if (s == NULL) return 1;
  set_term(s);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  init_pair(2, COLOR_BLACK, COLOR_WHITE);
  curs_set(0);
  attrset(COLOR_PAIR(1));
  for (int r = 0; r < 25; ++r) mvhline(r, 0, ' ', 80);
  attrset(COLOR_PAIR(2));
  mvaddstr(23, 35, "Main Menu");
  refresh();
  getch();
  struct anchor_averages a;
  const int read = anchor_browse_sums(argv[1], 65536, s, &a);
  getch();
  endwin();
  delscreen(s);
  return read == 0 ? 0 : 1;
}
