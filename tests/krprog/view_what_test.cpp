// Display, Graph: without the graph screen the tester starts again; with it the view opens
// and Esc comes back to the main menu.
#include "krprog/krprog.h"

#include "tests/support/graph_view_fixture.h"

namespace kr::app {
namespace {

class DisplayGraph : public test::GraphViewTest {};

TEST_F(DisplayGraph, WithoutTheGraphScreenTheTesterStartsAgain) {
  add_samples(5);
  term.set_traits({false, 16, Screen::rows, Screen::cols});  // no UTF-8
  term.keys({key::Down, key::Enter});
  EXPECT_THROW(VIEW_WHAT(t()), Restart);
  EXPECT_FALSE(t().results.is_open());
  EXPECT_FALSE(t().kit.graphics());
}

TEST_F(DisplayGraph, OpensTheViewAndEscReturnsToTheMainMenu) {
  add_samples(5);
  bool graph = false;
  term.keys({key::Down, key::Enter}).pause_ms(1).then([&] {
    graph = t().kit.graphics() && shows("Korvalen") && shows("PgUp = +Y Scale");
  });
  term.keys({key::Esc});
  VIEW_WHAT(t());
  EXPECT_TRUE(graph);
  EXPECT_FALSE(t().kit.graphics());
  EXPECT_EQ(t().g.prompt.substr(0, 9), "Main Menu");
}

}  // namespace
}  // namespace kr::app
