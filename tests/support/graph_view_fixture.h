// A tester with results for the graph view: samples of a given rate, the view opened with
// a key script, and what its display list then holds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/config_summary.h"
#include "krprog/main_screen.h"
#include "platform/graphics/cells_render.h"
#include "platform/screen/keys.h"
#include "results/graph_view.h"
#include "tests/support/tester_fixture.h"

namespace kr::test {

class GraphViewTest : public TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    fresh();
  }
  // A table's next case: a new directory and tester.
  void next_case() {
    TesterTest::TearDown();
    TesterTest::SetUp();
    fresh();
  }
  void fresh() {
    app::draw_main_screen(t().p.screen());
    app::CURRENT_CONF(t(), 1);
    t().results.create();
    t().kit.driver_loaded = true;
  }
  // Samples 1 to n, sample i at rate(i) Kbytes per second.
  void add_samples(
      int n, const std::function<double(int)>& rate = [](int i) { return i % 50; }) {
    t().results.set_buffered(true);
    for (int i = 1; i <= n; ++i) {
      app::SnoRecord r;
      r.RECNO = static_cast<int16_t>(i);
      r.W_HOWLONG = 1;
      r.W_KBSEC = rate(i);
      app::encode(r, t().results);
      ASSERT_TRUE(t().results.add());
    }
    ASSERT_TRUE(t().results.flush());
  }
  // Runs the view with the keys, then Esc; runs check on the view's last screen. Each key
  // is typed after the view has taken the one before (it discards keys typed ahead).
  void view(
      const std::vector<int>& keys, const std::function<void()>& check = [] {}) {
    term.pause_ms(1);
    for (int k : keys) term.keys({k}).pause_ms(1);
    term.then(check).keys({key::Esc});
    app::G_VIEW(t());
  }
  std::vector<const gk::Text*> texts() const {
    std::vector<const gk::Text*> out;
    for (const gk::Op& op : tester->kit.list.ops())
      if (const auto* x = std::get_if<gk::Text>(&op)) out.push_back(x);
    return out;
  }
  const gk::Text* text_at(int y, std::string_view s) const {
    for (const gk::Text* x : texts())
      if (x->y == y && x->text == s) return x;
    return nullptr;
  }
  bool shows(std::string_view s) const {
    for (const gk::Text* x : texts())
      if (x->text == s) return true;
    return false;
  }
  std::vector<std::string> x_labels() const {
    std::vector<std::string> out;
    for (const gk::Text* x : texts())
      if (x->y == 181 && x->back == 8) out.push_back(x->text);
    return out;
  }
  const gk::Polyline* plot() const {
    for (const gk::Op& op : tester->kit.list.ops())
      if (const auto* p = std::get_if<gk::Polyline>(&op)) return p;
    return nullptr;
  }
  // Horizontal lines across the plot (the statistics), by height.
  std::vector<int> stat_lines() const {
    std::vector<int> ys;
    for (const gk::Op& op : tester->kit.list.ops())
      if (const auto* l = std::get_if<gk::Line>(&op))
        if (l->a.x == 100 && l->b.x == 1250 && l->a.y == l->b.y) ys.push_back(l->a.y);
    return ys;
  }
  size_t beeps() const { return con.sounds().size(); }
};

}  // namespace kr::test
