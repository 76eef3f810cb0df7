/*
 * Turns the kit's display list into one page in a printer language and sends it to the chosen
 * destination. That choice stays in PrintJob for later prints until another replaces it. The page
 * is encoded whole in memory before deliver gets it; deliver writes a file directly but runs port
 * output in a watched child process.
 */
#include "platform/print/kit_print.h"

#include "platform/graphics/kit_trace.h"
#include "platform/graphics/pixel_render.h"
#include "platform/graphics/postscript.h"
#include "platform/graphics/print_raster.h"
#include "platform/print/deliver.h"
#include "platform/print/job_process.h"

namespace kr::gk {

// Any kind but 1 means LPT and any number but 2 the first port: 1 and 2 give "COM2", 0 and 5 give
// "LPT1".
void PRNDEV(Kit& kit, PrintJob& job, int kind, int number) {
  trace(kit, "PRNDEV", kind, number);
  job.to = PrintJob::To::port;
  job.port = std::string(kind == 1 ? "COM" : "LPT") + (number == 2 ? "2" : "1");
}

void PRINTFILE(Kit& kit, PrintJob& job, int mode, const std::string& host_path) {
  trace(kit, "PRINTFILE", mode, host_path);
  job.to = PrintJob::To::file;
  job.file = host_path;
}

FileStatus deliver(const PrintJob& job, const std::string& bytes, bool postscript) {
  if (job.to == PrintJob::To::file) return print::write_print_file(job.file, bytes);
  if (job.to == PrintJob::To::nowhere) return {err::write_fault, "No printer port chosen"};
  // Used when job.ports is null; setting below may refer to it, so it must outlive the watched
  // run.
  const print::PortSetting unmapped;
  const print::PortLookup p = print::find_port(job.ports ? *job.ports : unmapped, job.port);
  if (!p.error.empty()) return {err::write_fault, p.error};
  const print::PortSetting& setting = job.ports ? *job.ports : unmapped;
  const print::Watch watch{setting.patience, job.cancelled, job.exits};
  if (p.dest.kind == print::Destination::Kind::serial)
    return print::run_watched(
        [&](const print::Progress& progress) {
          return print::send_to_serial(p.dest.name, bytes, progress);
        },
        watch);
  // Only a queue needs the format; the serial branch above sends the bytes without it.
  const print::DocFormat format = postscript ? print::DocFormat::postscript : print::DocFormat::raw;
  return print::run_watched(
      [&](const print::Progress& progress) {
        return print::send_to_spooler(setting.spooler_library, p.dest.name, bytes, format,
                                      job.title, progress);
      },
      watch);
}

FileStatus PRINTPCL(Kit& kit, PrintJob& job, int mode, int dpi, int ydpi, int margin) {
  trace(kit, "PRINTPCL", mode, dpi, ydpi, margin);
  return deliver(job, encode_pcl(render_pixels(kit.list, 0), dpi), false);
}

FileStatus PRINTPS(Kit& kit, PrintJob& job, int op, int a, int b, int c, int d, int e) {
  trace(kit, "PRINTPS", op, a, b, c, d, e);
  if (op == 1) {
    job.ps_set_up = true;
    return FileStatus::success();
  }
  if (!job.ps_set_up) return {err::write_fault, "PostScript page not set up"};
  // Cleared before delivery, so even a failed print needs a new op 1 before the next try.
  job.ps_set_up = false;
  return deliver(job, encode_postscript(kit.list, paper_palette(), job.title), true);
}

FileStatus PRINTSCRN(Kit& kit, PrintJob& job) {
  trace(kit, "PRINTSCRN");
  // Needs no set-up call and leaves ps_set_up as it was.
  return deliver(job, encode_escp(render_pixels(kit.list, 0)), false);
}

}  // namespace kr::gk
