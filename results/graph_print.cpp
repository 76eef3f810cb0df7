// Printing the graph view (Alt-P), its printer settings and its messages.
#include <filesystem>
#include <vector>

#include "core/kept_files.h"
#include "core/working_files.h"
#include "platform/print/kit_print.h"
#include "platform/screen/keys.h"
#include "platform/system/exit_request.h"
#include "results/graph_view.h"

namespace kr::app {
namespace {

constexpr int64_t message_ns = 2'000'000'000;

// Keys typed while the view is busy are the user's next ones: given back, in order, for
// the view's key loop to take.
void give_back(Console& con, const std::vector<int>& typed) {
  for (auto k = typed.rbegin(); k != typed.rend(); ++k) con.put_back(*k);
}

// The host file a print to "DISK" goes to, or why it cannot.
FileStatus disk_target(Tester& t, const KrsRecord& krs, std::string& host) {
  if (krs.IFDISK.blank()) return {err::file_not_found, "No file name set for DISK... Run KRSETUP"};
  const Resolved r = t.p.dos.resolve(krs.IFDISK.clipped(), PathUse::create);
  if (!r.status.ok()) return r.status;
  if (r.null_device) return {err::access_denied, "Not A Plain File"};
  if (const std::string kept = kept_file(host_file_name(r.host)); !kept.empty())
    return {err::access_denied, kept};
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
    // Only a missing file is made afresh, or an empty one (its making failed, on a full
    // disk): a damaged or foreign one is left as it is.
    if (f.error() != err::file_not_found &&
        !(f.error() == err::bad_record_file && is_empty_file(f.data_path()))) {
      v.krs_error = "Printer settings: " + f.error_text();
      return;
    }
    encode(v.krs, f);
    if (!f.create() || !f.add()) v.krs_error = "Printer settings: " + f.error_text();
    return;
  }
  if (f.records() == 0) {
    // Made, but its record never came (a full disk): it is new.
    encode(v.krs, f);
    if (!f.add()) v.krs_error = "Printer settings: " + f.error_text();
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
  std::vector<int> typed;
  while (con.clock().monotonic_ns() < deadline)
    if (const std::optional<int> k = con.get_key_until(deadline)) typed.push_back(*k);
  give_back(con, typed);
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
  // While the job goes to a port, Esc cancels it, a request to end the program ends it
  // (the exit list ends the job first), and other keys wait for the view.
  std::vector<int> typed;
  job.exits = &t.p.exits();
  job.cancelled = [&] {
    if (exit_requested()) t.p.exits().quit(1);
    while (con.key_waiting()) {
      const int k = con.get_key();
      if (k == key::Esc) return true;
      typed.push_back(k);
    }
    return false;
  };
  job.title = "Korvalen graph " +
              std::string(t.SNC.SAVED_AS.blank() ? results_file_name : t.SNC.SAVED_AS.clipped());
  const FileStatus s = print_page(t, v.krs, job);
  gk::SETPAL(t.kit, 1, 0, 0);
  if (!comment) CHANGE_TEXT(t, 4);
  if (!s.ok()) {
    refuse("Print failed: " + s.text);
    redraw_plot(t, v);
  }
  give_back(con, typed);
  return true;
}

}  // namespace kr::app
