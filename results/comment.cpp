/*
 * Edits the comment in a small window and writes it back to the configuration record; Esc leaves
 * the stored one as it was.
 */
#include "results/comment.h"

#include "core/config_summary.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "platform/form/form.h"

namespace kr::app {

void TAKE_NOTE(Tester& t) {
  constexpr Attr note_attr = make_attr(pc::black, pc::green);
  form::Window w(t.p.con, {10, 14, 7, 55, note_attr, Frame::single});
  if (!read_config(t)) return;
  form::TextArea memo(t.p.con, w.row(2), w.col(3), 4, 50, note_attr, t.SNC.COMMENTS.view());
  STATUS(t, "take_note");
  const form::EntryResult r = memo.accept({.alerted = {key::F10}});
  if (r.key == key::Esc) {
    STATUS(t, "main");
    return;
  }
  // Closed first: the panel UPDCONFIG refreshes lies partly under the window.
  w.close();
  // Read again so that the whole record written below differs from the stored one only in its
  // comment.
  if (!read_config(t)) return;
  t.SNC.COMMENTS = memo.text();
  if (!write_config(t)) return;
  UPDCONFIG(t, "take_note", "note");
  STATUS(t, "pull_down");
}

}  // namespace kr::app
