#include "run/timed_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/copy.h"
#include "platform/files/dos_error.h"
#include "platform/files/fd.h"

namespace kr::app {

namespace {

// Everything between the two clock readings: open, create, the blocks, the flush to the
// target's storage and the closes.
FileStatus copy_between(const Resolved& src, const Resolved& dst, std::span<uint8_t> block,
                        std::atomic<int64_t>* moved) {
  if (!src.status.ok()) return src.status;
  if (!dst.status.ok()) return dst.status;
  const files::CopySource in = files::open_source(src.host);
  if (!in.status.ok()) return in.status;
  // Only a file is timed: a device or a pipe may never end.
  if (!in.regular) return FileStatus::of(err::access_denied);
  files::CopyTarget out = files::open_target(in, dst.host);
  if (!out.status.ok() || out.itself) return out.status;
  const FileStatus copied = files::copy_blocks(in, out, block, moved);
  if (!copied.ok()) return copied;
  // A write counts once it has reached the target's storage, not the local cache.
  if (!dst.null_device && ::fdatasync(out.fd.get()) != 0)
    return files::dos_error(errno, files::Op::write, dst.host);
  return files::close_target(out);
}

}  // namespace

double leg_seconds(const Leg& leg) {
  return leg.duration_ns == 0 ? 0.04 : static_cast<double>(leg.duration_ns) / 1e9;
}

double leg_etr(const Leg& leg, int64_t size) {
  if (!leg.status.ok()) return 0;
  return static_cast<double>(size) / 1024.0 / leg_seconds(leg);
}

void drop_cached_pages(const std::string& host_path) {
  // Without waiting: a FIFO in the file's place would hold the open for a writer.
  const files::Fd fd = files::open_fd(host_path, O_RDONLY | O_NONBLOCK);
  if (!fd.valid()) return;
  // Dirty pages cannot be dropped; written back first, they can.
  ::fdatasync(fd.get());
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
}

TimedCopier::TimedCopier(Clock& clock, const Dos& dos, int32_t block_size)
    : clock_(clock),
      dos_(dos),
      block_(static_cast<size_t>(std::clamp(block_size, min_block_size, max_block_size))) {}

Leg TimedCopier::copy(std::string_view from, std::string_view to) {
  return copy_counting(from, to, nullptr);
}

Leg TimedCopier::copy_counting(std::string_view from, std::string_view to,
                               std::atomic<int64_t>* moved) {
  const Resolved src = dos_.resolve(from, PathUse::existing);
  const Resolved dst = dos_.resolve(to, PathUse::create);
  if (src.status.ok() && !src.null_device) drop_cached_pages(src.host);
  const bool shared = !block_taken_.exchange(true);
  std::vector<uint8_t> own;
  if (!shared) own.resize(block_.size());
  const std::span<uint8_t> block = shared ? std::span<uint8_t>(block_) : std::span<uint8_t>(own);

  Leg leg;
  leg.start = clock_.clock_value();
  const int64_t t0 = clock_.monotonic_ns();
  leg.status = copy_between(src, dst, block, moved);
  leg.duration_ns = clock_.monotonic_ns() - t0;
  leg.finish = clock_.clock_value();
  if (shared) block_taken_ = false;
  return leg;
}

}  // namespace kr::app
