/* Gathers the averages and the first page in a single pass over the data file, then draws both on
   the screen handed in. The two entry points differ in a flag that decides how much of the records
   after the first page is decoded. When reading fails, nothing is drawn and the averages are left
   unwritten. */
#define _XOPEN_SOURCE_EXTENDED 1
#include "bench/anchors/records_reader.h"

#include <curses.h>
#include <math.h>
#include <stdio.h>
#include <unistd.h>
#include <wchar.h>

#include "bench/anchors/sno_block.h"

enum { page_rows = 11 };

/* The value counts hundredths of a second from 1, so that 0 can mean no time and print as eight
   blanks. 4500001 gives 45000 seconds, printed as 12:30:00; out needs nine bytes. */
static void hms(int32_t clock_value, char* out) {
  if (clock_value == 0) {
    snprintf(out, 9, "        ");
    return;
  }
  int32_t t = clock_value > 0 ? (clock_value - 1) / 100 : 0;
  int h = t / 3600 % 24, m = t / 60 % 60, s = t % 60;
  /* Midnight's own second prints as 24:00:00, while the next one prints as 0:00:01. */
  if (h == 0 && m == 0 && s == 0) h = 24;
  snprintf(out, 9, "%2d:%02d:%02d", h, m, s);
}

/* A record with a zero rate or a figure that is not finite stays out of both the sum and the
   count. */
static int counts(double secs, double rate) {
  return rate != 0 && isfinite(secs) && isfinite(rate);
}

/* One list row as the browser lays it out from window column 2. */
static void row_text(const struct sno* r, char* out, size_t n) {
  char ws[9], wf[9], rs[9], rf[9];
  hms(r->w_start, ws);
  hms(r->w_finish, wf);
  hms(r->r_start, rs);
  hms(r->r_finish, rf);
  snprintf(out, n, " %s  %s %6.2f %8.2f|%5d| %s  %s %6.2f %8.2f", ws, wf, r->w_howlong, r->w_kbsec,
           r->recno, rs, rf, r->r_howlong, r->r_kbsec);
}

static void frame(int top, int height) {
  mvhline(top, 0, ACS_HLINE, 80);
  mvvline(top + 1, 0, ACS_VLINE, height - 2);
  mvvline(top + 1, 79, ACS_VLINE, height - 2);
  mvhline(top + height - 1, 0, ACS_HLINE, 80);
}

static int read_averages(const char* path, int load_size, int sums_only, struct sno* first,
                         int* shown, struct anchor_averages* out) {
  int fd = sno_open(path);
  if (fd < 0) return -1;
  /* 512 records of 122 bytes make 62,464 bytes, kept off the stack; being shared, the block allows
     one reading at a time. */
  static unsigned char block[(size_t)sno_block_records * sno_length];
  int n;
  double w_sum = 0, r_sum = 0;
  long w_n = 0, r_n = 0;
  *shown = 0;
  while ((n = sno_read_block(fd, block)) > 0) {
    for (int i = 0; i < n; ++i) {
      const unsigned char* p = block + (size_t)i * sno_length;
      struct sno r;
      /* Rows on the page need times and record number too; past the eleventh record those fields
         stay unset, and nothing reads them. */
      if (sums_only && *shown == page_rows)
        sno_durations(p, &r);
      else
        sno_decode(p, &r);
      if (counts(r.w_howlong, r.w_kbsec)) w_sum += r.w_howlong, ++w_n;
      if (counts(r.r_howlong, r.r_kbsec)) r_sum += r.r_howlong, ++r_n;
      if (*shown < page_rows) first[(*shown)++] = r;
    }
  }
  close(fd);
  if (n < 0) return -1;
  /* The rate comes from the mean duration, not from the records' own rates: 65536 bytes at a mean
     of 0.5 s give 64 / 0.5 = 128. */
  double kb = load_size / 1024.0;
  out->w_secs = w_n ? w_sum / (double)w_n : 0;
  out->r_secs = r_n ? r_sum / (double)r_n : 0;
  out->w_etr = out->w_secs != 0 ? kb / out->w_secs : 0;
  out->r_etr = out->r_secs != 0 ? kb / out->r_secs : 0;
  return 0;
}

static void draw(void* screen, const struct sno* first, int shown,
                 const struct anchor_averages* out) {
  /* The previous screen is kept and made current again at the end, or the caller's next drawing
     would land on this one. */
  SCREEN* now = set_term((SCREEN*)screen);
  attrset(COLOR_PAIR(1));
  for (int r = 2; r < 20; ++r) mvhline(r, 0, ' ', 80);
  frame(2, 18);
  mvaddstr(3, 3, "Source to Target");
  mvaddstr(3, 45, "Target to Source");
  mvaddstr(4, 3, "Start     Finish    Secs   E.T.R.  Rec#   Start     Finish    Secs   E.T.R.");
  char line[96];
  for (int i = 0; i < shown; ++i) {
    row_text(&first[i], line, sizeof line);
    if (i == 0) attrset(COLOR_PAIR(2));
    mvaddstr(6 + i, 1, line);
    if (i == 0) attrset(COLOR_PAIR(1));
  }
  /* The padding of 10 puts the seconds at column 3 + 8 + 10 = 21, under those of the rows; on the
     right, 46 + 8 + 9 = 63 does the same. */
  snprintf(line, sizeof line, "Averages%*s%6.2f %8.2f", 10, "", out->w_secs, out->w_etr);
  mvaddstr(18, 3, line);
  snprintf(line, sizeof line, "Averages%*s%6.2f %8.2f", 9, "", out->r_secs, out->r_etr);
  mvaddstr(18, 46, line);
  attrset(A_NORMAL);
  mvaddstr(23, 1, "Use cursor, PgUp and PgDn keys to browse results. ");
  refresh();
  set_term(now);
}

int anchor_browse(const char* path, int load_size, void* screen, struct anchor_averages* out) {
  struct sno first[page_rows];
  int shown = 0;
  if (read_averages(path, load_size, 0, first, &shown, out) != 0) return -1;
  draw(screen, first, shown, out);
  return 0;
}

int anchor_browse_sums(const char* path, int load_size, void* screen, struct anchor_averages* out) {
  struct sno first[page_rows];
  int shown = 0;
  if (read_averages(path, load_size, 1, first, &shown, out) != 0) return -1;
  draw(screen, first, shown, out);
  return 0;
}
