// The graph screen on the terminal from its first drawing until a procedure leaves it,
// however it leaves: while it is shown, every refresh and key read sends the terminal what
// the kit's display list says changed; after it, the text screen comes back whole.
#pragma once

#include "core/tester.h"

namespace kr::app {

class GraphShown {
 public:
  explicit GraphShown(Tester& t) : t_(t) { t_.p.con.show_graph(&t_.kit.list); }
  ~GraphShown() { t_.p.con.show_graph(nullptr); }
  GraphShown(const GraphShown&) = delete;
  GraphShown& operator=(const GraphShown&) = delete;

 private:
  Tester& t_;
};

}  // namespace kr::app
