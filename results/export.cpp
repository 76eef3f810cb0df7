#include "results/export.h"

#include <charconv>

#include "core/config_summary.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/updconfig.h"
#include "platform/clock/calendar.h"
#include "platform/clock/clock.h"
#include "platform/files/copy.h"
#include "platform/files/dos_error.h"
#include "platform/files/whole_io.h"
#include "platform/form/form.h"
#include "platform/text/number_format.h"
#include "platform/text/utf8.h"
#include "results/set_names.h"

namespace kr::app {

namespace {
constexpr int64_t counter_interval_ns = 50'000'000;  // the counter's redraws: 20 a second at most
constexpr size_t write_chunk = 64 * 1024;            // the file is written in writes this large

// A quoted field; a quote inside it is doubled, so that a reader of comma-separated
// values gets the text back as typed (the comment may hold quotes and commas).
std::string quoted(std::string_view s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Two decimals right-aligned in 7; a wider number is written in full.
void put_number(std::string& out, double v) {
  // Room for every double in fixed-point with two decimals (309 digits, sign and point).
  char digits[320];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 2);
  if (error != std::errc()) {
    out += fixed_digits(v, 2);
    return;
  }
  const size_t n = static_cast<size_t>(end - digits);
  if (n < 7) out.append(7 - n, ' ');
  out.append(digits, n);
}

void put_quoted_time(std::string& out, int32_t clock_value) {
  char t[10];
  t[0] = t[9] = '"';
  put_time_seconds(clock_value, t + 1);
  out.append(t, sizeof t);
}

void put_leg(std::string& out, int32_t start, int32_t finish, double secs, double etr) {
  put_quoted_time(out, start);
  out += ',';
  put_quoted_time(out, finish);
  out += ',';
  put_number(out, secs);
  out += ',';
  put_number(out, etr);
}

// A data line into out, as export_line() gives it.
void put_export_line(std::string& out, const SnoRecord& r, bool bi) {
  put_leg(out, r.W_START, r.W_FINISH, r.W_HOWLONG, r.W_KBSEC);
  out += ',';
  char recno[8];
  out.append(recno,
             static_cast<size_t>(std::to_chars(recno, recno + sizeof recno, r.RECNO).ptr - recno));
  if (!bi) return;
  out += ',';
  put_leg(out, r.R_START, r.R_FINISH, r.R_HOWLONG, r.R_KBSEC);
}

std::string crlf_line(std::string_view line) {
  return std::string(clip(line)) + "\r\n";
}
}  // namespace

std::vector<std::string> export_header(const SncRecord& c, int64_t records, bool bi) {
  std::string comment = c.COMMENTS.str();
  std::vector<std::string> lines = {
      quoted("Source = " + std::string(c.A_DRVPATH.clipped())),
      quoted("Target = " + std::string(c.B_DRVPATH.clipped())),
      quoted("Transfer Size = " + digits(c.FS_SIZE)),
      quoted("Run Date = " + std::string(clip(format_long_date(c.RUN_DATE)))),
      quoted("Samples = " + digits(records)),
      quoted("Frequency = " + digits(c.INTERVALS)),
      quoted("Unique Target Names = " + digits(c.CACHE_HITS)),
      quoted(" "),
  };
  for (int k = 0; k < 4; ++k)
    lines.push_back(quoted(comment.substr(static_cast<size_t>(k) * 50, 50)));
  lines.push_back(quoted(" "));
  lines.push_back(quoted(bi ? "      Source to Target                             Target to Source"
                            : "      Source to Target"));
  lines.push_back(quoted(" "));
  std::string titles = "\"Start\",\"Finish\",\"Secs\",\"ETR\",\"Record\"";
  if (bi) titles += ",\"Start\",\"Finish\",\"Secs\",\"ETR\"";
  lines.push_back(titles);
  // The file is for the host's tools, which read UTF-8; the paths and the comment are held
  // in code page 437, the rest is ASCII.
  for (std::string& line : lines) line = utf8_from_cp437(line);
  return lines;
}

std::string export_line(const SnoRecord& r, bool bi) {
  std::string line;
  put_export_line(line, r, bi);
  return line;
}

FileStatus EXPORT(Tester& t, std::string_view file_name) {
  Resolved where = t.p.dos.resolve(clip(file_name), PathUse::create);
  if (!where.status.ok()) return where.status;
  // A name of a pipe or a device is refused, not waited on.
  files::Fd out;
  if (const FileStatus opened = files::open_for_writing(out, where.host); !opened.ok())
    return opened;
  if (!read_config(t)) return t.config.status();
  std::string text;
  text.reserve(write_chunk + 512);
  auto write_out = [&] {
    const bool ok = files::write_all(out.get(), text.data(), text.size());
    text.clear();
    return ok;
  };
  const bool bi = t.g.cur_direct_mode == 1;
  const int64_t count = t.results.records();

  form::Window progress(t.p.con, {12, 27, 4, 28});
  progress.text(2, 3, "Converting record:");
  // Drawing the counter for every record took most of an export's time on a terminal;
  // a few redraws a second tell as much.
  auto show = [&](int64_t n) {
    progress.text(2, 21, format_int(n, 5));
    t.p.con.refresh();
  };
  Clock& clock = t.p.clock();
  int64_t next_show_ns = clock.monotonic_ns();
  int64_t n = 0;
  bool written = true;
  const bool read = for_each_sno(t.results, [&](const SnoRecord& r) {
    ++n;
    if (const int64_t now = clock.monotonic_ns(); now >= next_show_ns) {
      show(n);
      next_show_ns = now + counter_interval_ns;
    }
    if (n == 1)
      for (const std::string& h : export_header(t.SNC, count, bi)) text += crlf_line(h);
    // A data line ends in a digit (or the letters of "inf" and "nan"): nothing to clip.
    put_export_line(text, r, bi);
    text += "\r\n";
    if (text.size() >= write_chunk) written = write_out();
    return written;
  });
  if (!written) return files::dos_error(errno, files::Op::write, where.host);
  if (!read) return t.results.status();
  if (n > 0) show(n);  // the count the export ends with
  if (!write_out()) return files::dos_error(errno, files::Op::write, where.host);
  return files::dos_error(out.close(), files::Op::write, where.host);
}

}  // namespace kr::app
