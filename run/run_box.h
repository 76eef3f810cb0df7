// The run box: the figures of the latest leg of a text run, in a small window that stays
// up for the whole run.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/form/form.h"

namespace kr::app {

class RunBox {
 public:
  // Opens the window with its labels; closing it puts back what was under it.
  explicit RunBox(Console& con);

  // The leg's direction (">>>" or "<<<") and its start and finish clock values.
  void show_leg(std::string_view marker, int32_t start, int32_t finish);
  void show_seconds(double seconds);
  void show_etr(double etr);
  void show_samples(int64_t samples);

 private:
  // A number right-aligned so that it ends where its 7-character field ends; a wider one
  // grows to the left over the blank part of its row rather than being cut.
  void show_value(int row, std::string_view text);
  form::Window w_;
};

}  // namespace kr::app
