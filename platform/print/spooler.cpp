// The CUPS queues, through the CUPS client library loaded when a job goes to a queue (its
// header gives the calls' types; nothing links it): the job is streamed to the scheduler
// CUPS_SERVER (or the system's) names, over a connection of its own.
#include <cups/cups.h>
#include <dlfcn.h>

#include <cstring>

#include "platform/print/deliver.h"

namespace kr::print {
namespace {

// The most handed to the library in one write, so progress is reported between pieces of a long
// job.
constexpr size_t chunk = 64 * 1024;

FileStatus failed(const std::string& why) {
  return {err::write_fault, why};
}

// The calls a job needs, from the loaded library.
struct Cups {
  decltype(&cupsServer) server = nullptr;
  decltype(&ippPort) port = nullptr;
  decltype(&cupsEncryption) encryption = nullptr;
  decltype(&httpConnect2) connect = nullptr;
  decltype(&httpClose) close = nullptr;
  decltype(&cupsGetNamedDest) get_dest = nullptr;
  decltype(&cupsFreeDests) free_dests = nullptr;
  decltype(&cupsCreateJob) create_job = nullptr;
  decltype(&cupsStartDocument) start_document = nullptr;
  decltype(&cupsWriteRequestData) write_data = nullptr;
  decltype(&cupsFinishDocument) finish_document = nullptr;
  decltype(&cupsCancelJob2) cancel_job = nullptr;
  decltype(&cupsLastError) last_error = nullptr;
  decltype(&cupsLastErrorString) last_error_string = nullptr;
};

// Looks up one function and stores its address in f, whose type comes from the CUPS header. Only
// the first name not found is kept in missing, so load() can bind the whole list and test once at
// the end.
template <class F>
bool bind(void* lib, const char* name, F& f, std::string& missing) {
  void* sym = ::dlsym(lib, name);
  // The bytes are copied because C++ does not guarantee a cast from an object pointer to a
  // function pointer.
  std::memcpy(&f, &sym, sizeof f);
  if (!f && missing.empty()) missing = name;
  return f != nullptr;
}

// Loads the library, or says why it cannot be had.
std::string load(const std::string& library, Cups& c) {
  // RTLD_NOW resolves the library's own symbols here, so an incomplete installation fails at load
  // and not in the middle of a job. The handle is not closed, which keeps the pointers in c valid
  // after the return.
  void* lib = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    // dlerror gives its text once and then clears it, so it is fetched into a variable before the
    // tests.
    const char* e = ::dlerror();
    if (e && std::strstr(e, "No such file")) return "The print library " + library + " is missing";
    return "The print library " + library + " does not load";
  }
  std::string missing;
  bind(lib, "cupsServer", c.server, missing);
  bind(lib, "ippPort", c.port, missing);
  bind(lib, "cupsEncryption", c.encryption, missing);
  bind(lib, "httpConnect2", c.connect, missing);
  bind(lib, "httpClose", c.close, missing);
  bind(lib, "cupsGetNamedDest", c.get_dest, missing);
  bind(lib, "cupsFreeDests", c.free_dests, missing);
  bind(lib, "cupsCreateJob", c.create_job, missing);
  bind(lib, "cupsStartDocument", c.start_document, missing);
  bind(lib, "cupsWriteRequestData", c.write_data, missing);
  bind(lib, "cupsFinishDocument", c.finish_document, missing);
  bind(lib, "cupsCancelJob2", c.cancel_job, missing);
  bind(lib, "cupsLastError", c.last_error, missing);
  bind(lib, "cupsLastErrorString", c.last_error_string, missing);
  if (!missing.empty()) return "The print library " + library + " lacks " + missing;
  return {};
}

// The scheduler as a user would name it: a local socket's path, or host:port.
std::string server_name(const Cups& c) {
  const std::string host = c.server();
  // A host of "/run/cups/cups.sock" is returned as it is, while "printhost" with port 631 becomes
  // "printhost:631".
  return !host.empty() && host[0] == '/' ? host : host + ":" + std::to_string(c.port());
}

// One job on one connection. send() opens the connection and the destructor closes it, whichever
// return was taken. The function table and the progress callback are held by reference and must
// outlive the object.
class Job {
 public:
  Job(const Cups& c, const Progress& progress) : c_(c), progress_(progress) {}
  ~Job() {
    if (http_) c_.close(http_);
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // Connects, resolves the queue, creates the job, streams the document and finishes it, in that
  // order, since each step needs the result of the one before. Progress is reported before the
  // steps that may wait on the server.
  FileStatus send(const std::string& queue, const std::string& bytes, DocFormat format,
                  const std::string& title) {
    server_ = server_name(c_);
    const std::string at = "print server " + server_;
    say(at);
    // A blocking connection with a limit of 30,000 ms for the connect itself. The null arguments
    // mean no ready address list and no cancel flag.
    http_ =
        c_.connect(c_.server(), c_.port(), nullptr, AF_UNSPEC, c_.encryption(), 1, 30'000, nullptr);
    if (!http_) return failed("No print scheduler at " + server_);
    // A null name asks the library for the default destination.
    cups_dest_t* d = c_.get_dest(http_, queue.empty() ? nullptr : queue.c_str(), nullptr);
    if (!d) {
      const ipp_status_t e = c_.last_error();
      // No destination can mean an unknown queue or a failed request. An error other than "not
      // found" is reported in the server's words, and the rest as a missing queue.
      if (e > IPP_STATUS_OK_EVENTS_COMPLETE && e != IPP_STATUS_ERROR_NOT_FOUND) return why();
      return failed(queue.empty() ? "No default print queue" : "No print queue \"" + queue + "\"");
    }
    // The name is copied because freeing the destination frees its strings too.
    const std::string name = d->name;
    c_.free_dests(1, d);
    say(at);
    const int job = c_.create_job(http_, name.c_str(), title.c_str(), 0, nullptr);
    // Job numbers start at 1, and 0 means that none was created, so there is nothing to cancel.
    if (job == 0) return why();
    const char* type = format == DocFormat::raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_POSTSCRIPT;
    // The final 1 marks this as the last document of the job. HTTP_STATUS_CONTINUE is the
    // library's sign that data may follow.
    bool sent =
        c_.start_document(http_, name.c_str(), job, title.c_str(), type, 1) == HTTP_STATUS_CONTINUE;
    // 150,000 bytes go out as 65,536, 65,536 and 18,928. The first refused piece clears sent and
    // ends the loop. An empty job writes no piece and goes straight on to the finish.
    for (size_t done = 0; sent && done < bytes.size(); done += chunk) {
      say(at);
      sent = c_.write_data(http_, bytes.data() + done, std::min(chunk, bytes.size() - done)) ==
             HTTP_STATUS_CONTINUE;
    }
    if (!sent) {
      // The reason is taken first, because the two calls below set the library's last error anew.
      // The document is then closed and the job cancelled, so that a partial job is not left in
      // the queue.
      const FileStatus s = why();
      c_.finish_document(http_, name.c_str());
      c_.cancel_job(http_, name.c_str(), job, 0);
      return s;
    }
    say(at);
    // The scheduler's verdict on the document arrives with this call, so the job counts as
    // delivered only after it.
    if (c_.finish_document(http_, name.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) return why();
    return FileStatus::success();
  }

 private:
  void say(const std::string& stage) {
    if (progress_) progress_(stage);
  }
  // The scheduler's own words for a failure; a connection that broke without any says so.
  FileStatus why() const {
    const char* s = c_.last_error_string();
    // A last error still in the success range means the library recorded no failure of its own, so
    // its text would mislead.
    if (c_.last_error() <= IPP_STATUS_OK_EVENTS_COMPLETE || !s || !*s)
      return failed("print server " + server_ + " gave no answer");
    return failed(s);
  }

  const Cups& c_;
  const Progress& progress_;
  http_t* http_ = nullptr;
  std::string server_;
};

}  // namespace

// Loads the library anew for each call and sends one job. The table c is declared before job and
// so is destroyed after it, which the destructor of Job relies on to close the connection.
FileStatus send_to_spooler(const std::string& library, const std::string& queue,
                           const std::string& bytes, DocFormat format, const std::string& title,
                           const Progress& progress) {
  if (progress) progress("the print library " + library);
  Cups c;
  if (const std::string why = load(library, c); !why.empty()) return failed(why);
  Job job(c, progress);
  return job.send(queue, bytes, format, title);
}

}  // namespace kr::print
