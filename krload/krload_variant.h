// krload, the load generator shown as Korvapump: how it differs from the tester while it
// runs the tester's procedures.
#pragma once

#include "core/variant.h"

namespace kr::app::krload {

const Variant& krload_variant();

}  // namespace kr::app::krload
