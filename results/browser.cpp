/*
 * Shows the stored samples as a scrolling table while holding only the rows on screen. LDVIEW
 * draws the frame once, with averages from a pass over the whole file, then loops between drawing
 * the rows and handing a key to Browser. Browser keeps up to eleven decoded rows with their file
 * positions, and scrolls by reading on from the position of its first or last row. The averages
 * and the rows share one RecordFile, so each scroll positions it before reading.
 */
#include "results/browser.h"

#include <deque>

#include "core/config_summary.h"
#include "core/status.h"
#include "platform/clock/calendar.h"
#include "platform/form/form.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {
constexpr int list_rows = 11;
constexpr int first_list_row = 7;  // screen row of window row 5
constexpr Attr window_attr = attr::pulldown;
constexpr Attr bar_attr = attr::pulldown_bar;
// The record number has five places (up to 32,767), between separators at window columns
// 37 and 43; the blank in front of the first one went to it.
constexpr int recno_width = 5, left_bar_col = 37, right_bar_col = 43;

// pos is the record's place in the file, from which reading goes on when the list scrolls past
// this row.
struct Row {
  SnoRecord rec;
  int64_t pos;
};

std::string time_or_blank(int32_t clock_value) {
  return clock_value == 0 ? std::string(8, ' ') : format_time_seconds(clock_value);
}

// Every field keeps its width, so neither the separators nor the frame ever move.
std::string secs(double v) {
  return format_fixed_or_stars(v, 6, 2);
}
std::string etr(double v) {
  return format_fixed_or_stars(v, 8, 2);
}

// Each half takes 1+8+2+8+1+6+1+8 = 35 characters, so from column 2 the first fills columns 2 to
// 36, the separators land on 37 and 43, and the second half ends at 78.
std::string row_text(const SnoRecord& r) {
  const std::string bar(1, static_cast<char>(cp437::vline));
  std::string s = " " + time_or_blank(r.W_START) + "  " + time_or_blank(r.W_FINISH) + " " +
                  secs(r.W_HOWLONG) + " " + etr(r.W_KBSEC) + bar +
                  format_int_or_stars(r.RECNO, recno_width) + bar + " " + time_or_blank(r.R_START) +
                  "  " + time_or_blank(r.R_FINISH) + " " + secs(r.R_HOWLONG) + " " + etr(r.R_KBSEC);
  return s;  // starts at window column 2
}

class Browser {
 public:
  explicit Browser(RecordFile& results) : file_(results) {}

  void first_page() {
    rows_.clear();
    file_.set(Order::key);
    while (static_cast<int>(rows_.size()) < list_rows && file_.next()) push_back();
    cursor_ = 1;
  }
  // Reads backwards from the end and adds at the front, so the rows still stand in key order, with
  // the bar on the last one.
  void last_page() {
    rows_.clear();
    file_.set_end(Order::key);
    while (static_cast<int>(rows_.size()) < list_rows && file_.previous()) push_front();
    cursor_ = static_cast<int>(rows_.size());
  }
  void down() {
    if (cursor_ < static_cast<int>(rows_.size())) {
      ++cursor_;
      return;
    }
    // The bar is on the last row here, so the list moves instead: one record comes in below and
    // the top one goes. At the end of the file nothing changes.
    file_.set_at(Order::key, rows_.back().pos);
    if (file_.next()) {
      push_back();
      rows_.pop_front();
    }
  }
  void up() {
    if (cursor_ > 1) {
      --cursor_;
      return;
    }
    file_.set_at(Order::key, rows_.front().pos);
    if (file_.previous()) {
      push_front();
      rows_.pop_back();
    }
  }
  // Slides by up to eleven records and leaves the bar on its row. Near the end it slides by what
  // is left, so the list stays full: with 25 records, 1 to 11 becomes 12 to 22, then 15 to 25.
  void page_down() {
    file_.set_at(Order::key, rows_.back().pos);
    for (int i = 0; i < list_rows && file_.next(); ++i) {
      push_back();
      if (static_cast<int>(rows_.size()) > list_rows) rows_.pop_front();
    }
  }
  void page_up() {
    file_.set_at(Order::key, rows_.front().pos);
    for (int i = 0; i < list_rows && file_.previous(); ++i) {
      push_front();
      if (static_cast<int>(rows_.size()) > list_rows) rows_.pop_back();
    }
  }

  void draw(Screen& s) const {
    for (int i = 0; i < list_rows; ++i) {
      int row = first_list_row + i;
      // Blanked first, so that rows past the end of a short list show only the separators.
      s.fill(Rect{row, 2, 1, 78}, ' ', window_attr);
      s.put(row, left_bar_col, std::string(1, static_cast<char>(cp437::vline)), window_attr);
      s.put(row, right_bar_col, std::string(1, static_cast<char>(cp437::vline)), window_attr);
      if (i < static_cast<int>(rows_.size()))
        s.put(row, 2, row_text(rows_[static_cast<size_t>(i)].rec), window_attr);
    }
    if (!rows_.empty()) s.fill_attr(Rect{first_list_row + cursor_ - 1, 2, 1, 78}, bar_attr);
  }

 private:
  // Both take the record the file has just read, so they may follow only a next() or previous()
  // that succeeded.
  void push_back() { rows_.push_back({decode_sno(file_), file_.position()}); }
  void push_front() { rows_.push_front({decode_sno(file_), file_.position()}); }

  RecordFile& file_;
  std::deque<Row> rows_;
  // Row of the bar within the list, counted from 1; not a record number.
  int cursor_ = 1;
};

void draw_frame(form::Window& w, const Averages& a) {
  w.text(2, 4, "Source to Target");
  w.text(2, 46, "Target to Source");
  w.text(3, 4, "Start");
  w.text(3, 14, "Finish");
  w.text(3, 24, "Secs");
  w.text(3, 31, "E.T.R.");
  w.text(3, 39, "Rec#");
  w.text(3, 46, "Start");
  w.text(3, 56, "Finish");
  w.text(3, 66, "Secs");
  w.text(3, 73, "E.T.R.");
  const std::string bar(1, static_cast<char>(cp437::vline));
  for (int r = 2; r <= 17; ++r) {
    w.text(r, left_bar_col, bar);
    w.text(r, right_bar_col, bar);
  }
  w.text(17, 4, "Averages");
  w.text(17, 47, "Averages");
  // Columns 22, 29, 64 and 71 are where row_text puts the same figures.
  w.text(17, 22, secs(a.w_secs));
  w.text(17, 29, etr(a.w_etr));
  w.text(17, 64, secs(a.r_secs));
  w.text(17, 71, etr(a.r_etr));
}
}  // namespace

// Legs of 1 and 3 seconds with a load of 1,048,576 bytes average 2 seconds and give 1024 / 2 =
// 512, where averaging the rates 1024 and 341.33 would give 682.67. A direction with no leg
// counted gets 0 for both figures.
Averages run_averages(RecordFile& results, int32_t load_size) {
  double w_sum = 0, r_sum = 0;
  int64_t w_n = 0, r_n = 0;
  // A record that cannot be read ends the pass: the averages are those of the records read.
  for_each_sno<sno_legs_layout>(results, [&](const SnoRecord& r) {
    if (leg_counts(r.W_HOWLONG, r.W_KBSEC)) {
      w_sum += r.W_HOWLONG;
      ++w_n;
    }
    if (leg_counts(r.R_HOWLONG, r.R_KBSEC)) {
      r_sum += r.R_HOWLONG;
      ++r_n;
    }
    return true;
  });
  Averages a;
  double kb = load_size / 1024.0;
  a.w_secs = w_n ? w_sum / static_cast<double>(w_n) : 0;
  a.r_secs = r_n ? r_sum / static_cast<double>(r_n) : 0;
  a.w_etr = a.w_secs != 0 ? kb / a.w_secs : 0;
  a.r_etr = a.r_secs != 0 ? kb / a.r_secs : 0;
  return a;
}

void LDVIEW(Tester& t) {
  if (t.results.records() <= 0) {
    t.p.con.beep();
    return;
  }
  form::Window w(t.p.con, {3, 1, 19, 81, window_attr, Frame::double_top});
  STATUS(t, "ldview");
  // Needed before the averages, which take the transfer size from t.SNC.
  read_config(t);
  draw_frame(w, run_averages(t.results, t.SNC.FS_SIZE));
  Browser b(t.results);
  b.first_page();
  while (true) {
    b.draw(t.p.screen());
    int k = t.p.con.get_key();
    if (k == key::End) k = key::CtrlPgDn;  // only while the browser is open
    if (k == key::Home) k = key::CtrlPgUp;
    switch (k) {
      case key::Down:
        b.down();
        break;
      case key::Up:
        b.up();
        break;
      case key::PgDn:
        b.page_down();
        break;
      case key::PgUp:
        b.page_up();
        break;
      case key::CtrlPgDn:
        b.last_page();
        break;
      case key::CtrlPgUp:
        b.first_page();
        break;
      case key::Esc:
        w.close();
        STATUS(t, "main");
        return;
      default:
        break;
    }
  }
}

}  // namespace kr::app
