/* The anchors' own ncurses screen on the terminal the benchmark measures on, beside the
 * program's: each draws through its own, so neither sees the other's cells. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Opens a screen on the process's terminal (stdin, stdout); the current screen stays
 * current. NULL when there is none. */
void* anchor_screen_open(void);
/* Blanks it and sends that to the terminal, so the next drawing is sent whole. */
void anchor_screen_blank(void* screen);
void anchor_screen_close(void* screen);

#ifdef __cplusplus
}
#endif
