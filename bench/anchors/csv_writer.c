/*
 * Turns a results file into comma-separated text: sno_open checks the file, sno_read_block fills
 * one static block at a time, and sno_decode unpacks each record just before its line is printed.
 * The header lines are written when the first record arrives, with a sample count worked out
 * beforehand from the file's length. Because the buffers are static, calls to anchor_export must
 * not overlap.
 */
#include "bench/anchors/csv_writer.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "bench/anchors/sno_block.h"

/* Clock values are hundredths of a second counted from 1, hence the subtraction: 360001 gives "
   1:00:00". Midnight is shown as 24:00:00, which is also what zero and negative values give. out
   needs 9 bytes. */
static void hms(int32_t clock_value, char* out) {
  int32_t t = clock_value > 0 ? (clock_value - 1) / 100 : 0;
  int h = t / 3600 % 24, m = t / 60 % 60, s = t % 60;
  if (h == 0 && m == 0 && s == 0) h = 24;
  snprintf(out, 9, "%2d:%02d:%02d", h, m, s);
}

/* A header line: the text quoted (a quote doubled), then CR LF. */
static void quoted_line(FILE* f, const char* text, size_t n) {
  fputc('"', f);
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '"') fputc('"', f);
    fputc(text[i], f);
  }
  fputs("\"\r\n", f);
}

static void header(FILE* f, const struct anchor_export_header* h, long samples) {
  char line[128];
  snprintf(line, sizeof line, "Source = %s", h->source);
  quoted_line(f, line, strlen(line));
  snprintf(line, sizeof line, "Target = %s", h->target);
  quoted_line(f, line, strlen(line));
  snprintf(line, sizeof line, "Transfer Size = %ld", h->transfer_size);
  quoted_line(f, line, strlen(line));
  snprintf(line, sizeof line, "Run Date = %s", h->run_date);
  quoted_line(f, line, strlen(line));
  snprintf(line, sizeof line, "Samples = %ld", samples);
  quoted_line(f, line, strlen(line));
  snprintf(line, sizeof line, "Frequency = %ld", h->frequency);
  quoted_line(f, line, strlen(line));
  snprintf(line, sizeof line, "Unique Target Names = %ld", h->unique_names);
  quoted_line(f, line, strlen(line));
  quoted_line(f, " ", 1);
  /* comment is cut into four fixed 50-character lines without looking for a terminator, so 200
     characters must be readable. */
  for (int k = 0; k < 4; ++k) quoted_line(f, h->comment + 50 * k, 50);
  quoted_line(f, " ", 1);
  const char* dir = h->bi_directional
                        ? "      Source to Target                             Target to Source"
                        : "      Source to Target";
  quoted_line(f, dir, strlen(dir));
  quoted_line(f, " ", 1);
  fputs("\"Start\",\"Finish\",\"Secs\",\"ETR\",\"Record\"", f);
  if (h->bi_directional) fputs(",\"Start\",\"Finish\",\"Secs\",\"ETR\"", f);
  fputs("\r\n", f);
}

int anchor_export(const char* records_path, const char* out_path,
                  const struct anchor_export_header* h) {
  int fd = sno_open(records_path);
  if (fd < 0) return -1;
  const off_t length = lseek(fd, 0, SEEK_END);
  /* Finding the length moved the offset to the end; the records start after the header. */
  lseek(fd, sno_header, SEEK_SET);
  const long samples = length > sno_header ? (long)((length - sno_header) / sno_length) : 0;
  FILE* f = fopen(out_path, "w");
  if (f == NULL) {
    close(fd);
    return -1;
  }
  static char buffer[1 << 16];
  setvbuf(f, buffer, _IOFBF, sizeof buffer);
  static unsigned char block[(size_t)sno_block_records * sno_length];
  int n, first = 1;
  while ((n = sno_read_block(fd, block)) > 0) {
    for (int i = 0; i < n; ++i) {
      struct sno r;
      sno_decode(block + (size_t)i * sno_length, &r);
      if (first) header(f, h, samples);
      first = 0;
      char s[9], e[9];
      hms(r.w_start, s);
      hms(r.w_finish, e);
      fprintf(f, "\"%s\",\"%s\",%7.2f,%7.2f,%d", s, e, r.w_howlong, r.w_kbsec, r.recno);
      if (h->bi_directional) {
        hms(r.r_start, s);
        hms(r.r_finish, e);
        fprintf(f, ",\"%s\",\"%s\",%7.2f,%7.2f", s, e, r.r_howlong, r.r_kbsec);
      }
      fputs("\r\n", f);
    }
  }
  close(fd);
  /* fclose comes first so that the file is closed whatever n is; its result matters because
     buffered output may fail only when it is flushed there. */
  return (fclose(f) == 0 && n == 0) ? 0 : -1;
}
