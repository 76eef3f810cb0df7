/*
 * Opens a results file, hands out its records in blocks and turns their bytes into numbers.
 * Opening leaves the descriptor just past the header, so the first block starts on a record.
 */
#include "bench/anchors/sno_block.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

static int32_t i32_at(const unsigned char* p) {
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                   (uint32_t)p[3] << 24);
}

/* Records are 122 bytes long, so a double may start at any alignment; the bits are gathered in an
   integer and copied over. */
static double f64_at(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  double d;
  memcpy(&d, &v, sizeof d);
  return d;
}

int sno_open(const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  unsigned char h[sno_header];
  if (read(fd, h, sizeof h) != (ssize_t)sizeof h || memcmp(h, "KRVD", 4) != 0 ||
      (uint32_t)i32_at(h + 16) != sno_length) {
    close(fd);
    return -1;
  }
  return fd;
}

int sno_read_block(int fd, unsigned char* buf) {
  size_t want = (size_t)sno_block_records * sno_length, got = 0;
  /* A read may return less than asked, so it is repeated until the block is full or the file ends. */
  while (got < want) {
    ssize_t n = read(fd, buf + got, want - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += (size_t)n;
  }
  /* A partial record at the end is dropped: 300 bytes count as 2 records. */
  return (int)(got / sno_length);
}

void sno_durations(const unsigned char* p, struct sno* out) {
  out->r_howlong = f64_at(p + 16);
  out->w_howlong = f64_at(p + 24);
  out->r_kbsec = f64_at(p + 32);
  out->w_kbsec = f64_at(p + 40);
}

void sno_decode(const unsigned char* p, struct sno* out) {
  out->r_start = i32_at(p);
  out->w_start = i32_at(p + 4);
  out->r_finish = i32_at(p + 8);
  out->w_finish = i32_at(p + 12);
  out->r_howlong = f64_at(p + 16);
  out->w_howlong = f64_at(p + 24);
  out->r_kbsec = f64_at(p + 32);
  out->w_kbsec = f64_at(p + 40);
  out->recno = (int16_t)(p[48] | p[49] << 8);
}
