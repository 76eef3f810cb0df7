// The setup options of a command line, stored as the Setup pickers store their choices:
// first made on a copy of the setup and checked as the run preparation checks it, so that
// options a rule refuses change nothing stored.
#pragma once

#include "config/setup_options.h"
#include "core/tester.h"

namespace kr::app {

enum class SetupStored {
  yes,
  bad_option,  // a value no picker would take (told)
  refused      // a rule refuses the setup the options make (told by ERR_SCR)
};

SetupStored store_setup(Tester& t, const SetupOptions& o);

// The date on which a time of day next comes: today while it is still to come, else
// tomorrow.
int32_t next_day_of(Tester& t, int32_t clock_value);

}  // namespace kr::app
