// Only compiled, never linked, by the ctest entries in this folder's CMakeLists.txt. Each
// procedure is called once; defining KR_MISSPELT_<procedure> misspells that call's word,
// which must stop the compile. Without a definition the file must compile, so a failure
// comes from the word alone.
#include "config/setup_menu.h"
#include "core/status.h"
#include "core/updconfig.h"

namespace kr::app {

void one_call_each(Tester& t) {
#ifdef KR_MISSPELT_STATUS
  STATUS(t, "pull_dwon");
#else
  STATUS(t, "pull_down");
#endif
#ifdef KR_MISSPELT_UPDCONFIG
  UPDCONFIG(t, "do_header", 45000);
#else
  UPDCONFIG(t, "do header", 45000);
#endif
#ifdef KR_MISSPELT_WRITESCREEN
  WRITESCREEN(t, "direktion");
#else
  WRITESCREEN(t, "direction");
#endif
}

}  // namespace kr::app
