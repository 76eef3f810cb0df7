// The timed copy of one leg: the whole measurement. The source's cached pages are dropped
// before the first clock reading, the target is flushed to its storage and closed before
// the second, and the duration comes from the monotonic clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/copier.h"
#include "core/wide_settings.h"
#include "platform/clock/clock.h"
#include "platform/dos/dos.h"

namespace kr::app {

// The seconds a leg took, from its monotonic duration; exactly 0 counts as 0.04.
double leg_seconds(const Leg& leg);
// The leg's E.T.R. in Kbytes of 1,024 per second, of the configured size rather than a
// measured one; a failed leg moved nothing and gets 0.
double leg_etr(const Leg& leg, int64_t size);

// Writes back pending writes of a host file and asks the kernel to drop its cached pages,
// so that the next reading comes from its storage or server.
void drop_cached_pages(const std::string& host_path);

class TimedCopier final : public Copier {
 public:
  // Copies in blocks of block_size bytes; the block is taken once, outside every timing.
  TimedCopier(Clock& clock, const Dos& dos, int32_t block_size = default_block_size);
  Leg copy(std::string_view from, std::string_view to) override;
  Leg copy_counting(std::string_view from, std::string_view to,
                    std::atomic<int64_t>* moved) override;

 private:
  Clock& clock_;
  const Dos& dos_;
  std::vector<uint8_t> block_;
  // A copy the run stopped waiting for (stalled in the kernel) may still use the block: a
  // copy that finds it taken reads into one of its own.
  std::atomic<bool> block_taken_{false};
};

}  // namespace kr::app
