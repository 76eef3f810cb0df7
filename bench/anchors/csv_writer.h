/* The yardstick for an export, in plain C: read every record of a results file in large
 * blocks and write the same comma-separated file with stdio. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* The header's values, as the export states them. */
struct anchor_export_header {
  const char *source, *target; /* without trailing blanks */
  long transfer_size;
  const char* run_date; /* the long date, without trailing blanks */
  long frequency, unique_names;
  const char* comment; /* 200 characters */
  int bi_directional;
};

/* Writes the export of the data file at records_path to out_path. 0 when done, -1 on a
 * failure to read or write. */
int anchor_export(const char* records_path, const char* out_path,
                  const struct anchor_export_header* h);

#ifdef __cplusplus
}
#endif
