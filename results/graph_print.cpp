// Printing the graph view (Alt-P), its printer settings and its messages.
#include <strings.h>

#include <filesystem>

#include "core/variant.h"
#include "core/working_files.h"
#include "platform/print/kit_print.h"
#include "results/graph_view.h"

namespace kr::app {
namespace {

constexpr int64_t message_ns = 2'000'000'000;

// The files the programs work in: a print must never replace one of them.
bool working_file_named(const Tester& t, const std::string& host) {
  std::error_code ec;
  const std::filesystem::path p(host);
  if (!std::filesystem::equivalent(p.parent_path(), t.home, ec)) return false;
  const std::string name = p.filename().string();
  const std::string ours[] = {base_name(t.results.data_path()),
                              base_name(t.results.key_path()),
                              base_name(t.config.data_path()),
                              base_name(t.config.memo_path()),
                              krs_file_name,
                              t.variant.lock_file};
  for (const std::string& w : ours)
    if (strcasecmp(w.c_str(), name.c_str()) == 0) return true;
  return false;
}

// The host file a print to "DISK" goes to, or why it cannot.
FileStatus disk_target(Tester& t, const KrsRecord& krs, std::string& host) {
  const Resolved r = t.p.dos.resolve(krs.IFDISK.clipped(), PathUse::create);
  if (!r.status.ok()) return r.status;
  if (r.null_device) return {err::access_denied, "Not A Plain File"};
  if (working_file_named(t, r.host)) return {err::access_denied, "A Working File Of Korvalen"};
  std::error_code ec;
  if (std::filesystem::exists(r.host, ec) && !std::filesystem::is_regular_file(r.host, ec))
    return {err::access_denied, "Not A Plain File"};
  host = r.host;
  return FileStatus::success();
}

FileStatus print_page(Tester& t, const KrsRecord& krs, gk::PrintJob& job) {
  std::string host;
  const std::string port(krs.PORT.clipped()), printer(krs.PRINTER.clipped());
  if (port == "DISK" || printer == "PCX Image") {
    if (FileStatus s = disk_target(t, krs, host); !s.ok()) return s;
  }
  if (port == "LPT1:" || port == "LPT2:" || port == "COM1:" || port == "COM2:")
    gk::PRNDEV(t.kit, job, port[0] == 'C' ? 1 : 0, port[3] - '0');
  else if (port == "DISK")
    gk::PRINTFILE(t.kit, job, 1, host);
  if (printer == "HP LaserJet") return gk::PRINTPCL(t.kit, job, 38, 200, 200, 75);
  if (printer == "PostScript") {
    gk::PRINTPS(t.kit, job, 1, 50, 75, 100, 133, 300);
    return gk::PRINTPS(t.kit, job, 3, 75, 85, 100, 100, 300);
  }
  if (printer == "Epson Graphics") return gk::PRINTSCRN(t.kit, job);
  return gk::PICWRITE(t.kit, 0, 0, 1350, 1000, 0, host);
}

}  // namespace

void read_printer_settings(Tester& t, GraphView& v) {
  RecordFile f(working_file(t, krs_file_name), krs_format());
  v.krs = unconfigured_printer();
  v.krs_error.clear();
  if (!f.open()) {
    // Only a missing file is made afresh: a damaged or foreign one is left as it is.
    if (f.error() != err::file_not_found) {
      v.krs_error = "Printer settings: " + f.error_text();
      return;
    }
    encode(v.krs, f);
    if (!f.create() || !f.add()) v.krs_error = "Printer settings: " + f.error_text();
    return;
  }
  if (!f.get(1)) {
    v.krs_error = "Printer settings: " + f.error_text();
    return;
  }
  v.krs = decode_krs(f);
  if (const std::string why = krs_fault(v.krs); !why.empty())
    v.krs_error = "Printer settings: " + why;
}

void view_message(Tester& t, const std::string& text, bool keep) {
  gk::SAYSTRING(t.kit, 675, 300, 0, 8, 12, text);
  show_graph(t);
  Console& con = t.p.con;
  const int64_t deadline = con.clock().monotonic_ns() + message_ns;
  while (con.clock().monotonic_ns() < deadline && con.get_key_until(deadline)) {
  }
  if (keep) return;
  const double half = static_cast<double>(text.size()) * gk::char_width / 2;
  gk::CLRLINE(t.kit, static_cast<int>(675 - half), 300, static_cast<int>(text.size()) + 1);
}

bool print_graph(Tester& t, GraphView& v) {
  Console& con = t.p.con;
  const auto refuse = [&](const std::string& text) {
    con.beep();
    con.beep();
    view_message(t, text, false);
  };
  if (!v.krs_error.empty()) {
    refuse(v.krs_error);
    return true;
  }
  if (v.krs.PRINTER == "NONE") {
    con.beep();
    con.beep();
    view_message(t, "Printer Not Configured... Run KRSETUP", true);
    return false;
  }
  const bool comment = t.g.view_comment_on;
  if (!comment) CHANGE_TEXT(t, 3);
  gk::SETPAL(t.kit, 0, 0, 0);
  gk::PrintJob job;
  job.ports = &t.ports;
  job.title = "Korvalen graph " +
              std::string(t.SNC.SAVED_AS.blank() ? "korvalen.dat" : t.SNC.SAVED_AS.clipped());
  const FileStatus s = print_page(t, v.krs, job);
  gk::SETPAL(t.kit, 1, 0, 0);
  if (!comment) CHANGE_TEXT(t, 4);
  if (!s.ok()) {
    refuse("Print failed: " + s.text);
    redraw_plot(t, v);
  }
  return true;
}

}  // namespace kr::app
