// The CUPS queues, through libcups: the job is streamed to the scheduler CUPS_SERVER (or
// the system's) names.
#include <cups/cups.h>

#include "platform/print/deliver.h"

namespace kr::print {
namespace {

FileStatus failed(const std::string& why) {
  return {err::write_fault, why};
}

}  // namespace

FileStatus send_to_spooler(const std::string& queue, const std::string& bytes, DocFormat format,
                           const std::string& title) {
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  cups_dest_t* d = cupsGetDest(queue.empty() ? nullptr : queue.c_str(), nullptr, n, dests);
  if (!d) {
    const std::string why = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE
                                ? std::string(cupsLastErrorString())
                            : queue.empty() ? "No default print queue"
                                            : "No print queue \"" + queue + "\"";
    cupsFreeDests(n, dests);
    return failed(why);
  }
  const std::string name = d->name;
  cupsFreeDests(n, dests);
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), title.c_str(), 0, nullptr);
  if (job == 0) return failed(cupsLastErrorString());
  const char* type = format == DocFormat::raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_POSTSCRIPT;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, title.c_str(), type, 1) !=
          HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
    const std::string why = cupsLastErrorString();
    cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
    return failed(why);
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
    return failed(cupsLastErrorString());
  return FileStatus::success();
}

}  // namespace kr::print
