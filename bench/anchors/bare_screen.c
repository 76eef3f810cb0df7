/* The yardstick for a program's start: a bare ncurses program that takes the terminal as the
 * programs do (raw keys, keypad, colours), fills one 80 x 25 screen of coloured cells, frames
 * and texts, with "Main Menu" on its prompt line, and waits for a key. Built twice: alone,
 * and linked with the print library as well, to show what loading that library costs. */
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#ifdef WITH_PRINT_LIBRARY
/* The print library's own declaration (cups/cups.h), so that its headers need not be there. */
const char* cupsGetDefault(void);
#endif

static void put_line(int row, int col, const wchar_t* text, short pair) {
  cchar_t cc;
  wchar_t one[2] = {0, 0};
  for (int i = 0; text[i] != 0; ++i) {
    one[0] = text[i];
    setcchar(&cc, one, A_NORMAL, pair, NULL);
    mvadd_wch(row, col + i, &cc);
  }
}

static void fill(int top, int left, int height, int width, short pair) {
  cchar_t cc;
  const wchar_t blank[2] = {L' ', 0};
  setcchar(&cc, blank, A_NORMAL, pair, NULL);
  for (int r = top; r < top + height; ++r)
    for (int c = left; c < left + width; ++c) mvadd_wch(r, c, &cc);
}

static void frame(int top, int left, int height, int width, short pair) {
  wchar_t line[81];
  for (int i = 0; i < width; ++i) line[i] = L'\u2500';
  line[0] = L'\u250c';
  line[width - 1] = L'\u2510';
  line[width] = 0;
  put_line(top, left, line, pair);
  line[0] = L'\u2514';
  line[width - 1] = L'\u2518';
  put_line(top + height - 1, left, line, pair);
  for (int r = top + 1; r < top + height - 1; ++r) {
    put_line(r, left, L"\u2502", pair);
    put_line(r, left + width - 1, L"\u2502", pair);
  }
}

int main(int argc, char** argv) {
#ifdef WITH_PRINT_LIBRARY
  /* Never taken in a measurement: it only keeps the library a real dependency. */
  if (argc > 1 && strcmp(argv[1], "--default-printer") == 0) {
    const char* d = cupsGetDefault();
    printf("%s\n", d ? d : "none");
    return 0;
  }
#endif
  (void)argc;
  (void)argv;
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
  init_pair(2, COLOR_BLACK, COLOR_CYAN);
  init_pair(3, COLOR_YELLOW, COLOR_BLUE);
  init_pair(4, COLOR_BLACK, COLOR_WHITE);
  curs_set(0);
  fill(0, 0, 25, 80, 1);
  put_line(0, 36, L"Korvalen", 3);
  put_line(1, 68, L"Version 1.0", 1);
  frame(3, 2, 11, 16, 1);
  const wchar_t* items[] = {L" File       ", L" Setup      ", L" Run        ", L" Display    ",
                            L" Exit       "};
  for (int i = 0; i < 5; ++i) put_line(4 + 2 * i, 4, items[i], i == 0 ? 4 : 1);
  frame(3, 21, 17, 57, 2);
  fill(4, 22, 15, 55, 2);
  put_line(4, 36, L"Current Setup Parameters", 2);
  fill(23, 0, 1, 80, 4);
  put_line(23, 35, L"Main Menu", 4);
  put_line(21, 2, L"File Name:", 1);
  put_line(21, 40, L"Run Date:", 1);
  refresh();
  getch();
  endwin();
  delscreen(s);
  return 0;
}
