/* The yardstick for opening the results browser, in plain C: read every record of a results
 * file in large blocks, average both directions, and draw the browser's window with its
 * first page through ncurses. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct anchor_averages {
  double w_secs, w_etr, r_secs, r_etr;
};

/* Reads the data file at path (the results record of 122 bytes after a 48-byte header),
 * averages it for a load file of load_size bytes into *out and draws the window on screen
 * (from anchor_screen_open). 0 when done, -1 when the file cannot be read. */
int anchor_browse(const char* path, int load_size, void* screen, struct anchor_averages* out);
/* The same, decoding of every record only the seconds and rates the averages take, and
 * the first page's records whole. */
int anchor_browse_sums(const char* path, int load_size, void* screen, struct anchor_averages* out);

#ifdef __cplusplus
}
#endif
