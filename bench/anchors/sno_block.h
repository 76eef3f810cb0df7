/* Reading results records in blocks, for the anchors: the fields they use, decoded from
 * the little-endian bytes of a record. */
#pragma once

#include <stdint.h>
#include <stdio.h>

enum { sno_header = 48, sno_length = 122, sno_block_records = 512 };

struct sno {
  int32_t r_start, w_start, r_finish, w_finish;
  double r_howlong, w_howlong, r_kbsec, w_kbsec;
  int16_t recno;
};

/* Opens the data file and checks its header; the descriptor, or -1. */
int sno_open(const char* path);
/* Reads the next block of whole records into buf (sno_block_records records); how many, 0 at
 * the end, -1 on an error. */
int sno_read_block(int fd, unsigned char* buf);
void sno_decode(const unsigned char* p, struct sno* out);
/* Only what the averages take: both directions' seconds and rates. */
void sno_durations(const unsigned char* p, struct sno* out);
