#include "results/export.h"

#include "core/config_summary.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/updconfig.h"
#include "platform/clock/calendar.h"
#include "platform/clock/clock.h"
#include "platform/dos/host_names.h"
#include "platform/files/copy.h"
#include "platform/files/dos_error.h"
#include "platform/files/whole_io.h"
#include "platform/form/form.h"
#include "platform/text/number_format.h"
#include "results/set_names.h"

namespace kr::app {

namespace {
constexpr int64_t counter_interval_ns = 50'000'000;  // the counter's redraws: 20 a second at most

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
std::string number(double v) {
  const std::string s = fixed_digits(v, 2);
  return s.size() < 7 ? std::string(7 - s.size(), ' ') + s : s;
}

std::string leg(int32_t start, int32_t finish, double secs, double etr) {
  return quoted(format_time_seconds(start)) + "," + quoted(format_time_seconds(finish)) + "," +
         number(secs) + "," + number(etr);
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
  std::string line = leg(r.W_START, r.W_FINISH, r.W_HOWLONG, r.W_KBSEC) + "," + digits(r.RECNO);
  if (bi) line += "," + leg(r.R_START, r.R_FINISH, r.R_HOWLONG, r.R_KBSEC);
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
  t.results.set(Order::physical);
  int64_t n = 0;
  while (t.results.next()) {
    ++n;
    if (const int64_t now = clock.monotonic_ns(); now >= next_show_ns) {
      show(n);
      next_show_ns = now + counter_interval_ns;
    }
    if (n == 1)
      for (const std::string& h : export_header(t.SNC, count, bi)) text += crlf_line(h);
    text += crlf_line(export_line(decode_sno(t.results), bi));
    if (text.size() >= files::copy_block && !write_out())
      return files::dos_error(errno, files::Op::write, where.host);
  }
  if (n > 0) show(n);  // the count the export ends with
  if (!write_out()) return files::dos_error(errno, files::Op::write, where.host);
  return files::dos_error(out.close(), files::Op::write, where.host);
}

}  // namespace kr::app
