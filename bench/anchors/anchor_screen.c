/* Each function makes the anchor screen current only for its own work, then puts back the screen
   it found. */
#define _XOPEN_SOURCE_EXTENDED 1
#include "bench/anchors/anchor_screen.h"

#include <curses.h>
#include <stdio.h>
#include <unistd.h>

void* anchor_screen_open(void) {
  FILE* out = fdopen(dup(STDOUT_FILENO), "w");
  FILE* in = fdopen(dup(STDIN_FILENO), "r");
  if (out == NULL || in == NULL) return NULL;
  SCREEN* now = set_term(NULL);
  SCREEN* s = newterm(NULL, out, in);
  if (s != NULL) {
    set_term(s);
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    init_pair(2, COLOR_BLACK, COLOR_WHITE);
  }
  /* newterm leaves the new screen current; the caller's goes back, unless there was none. */
  if (now != NULL) set_term(now);
  return s;
}

void anchor_screen_blank(void* screen) {
  SCREEN* now = set_term((SCREEN*)screen);
  erase();
  refresh();
  set_term(now);
}

void anchor_screen_close(void* screen) {
  SCREEN* now = set_term((SCREEN*)screen);
  endwin();
  /* Switching back comes before the delete, while both screens still exist. */
  set_term(now);
  delscreen((SCREEN*)screen);
}
