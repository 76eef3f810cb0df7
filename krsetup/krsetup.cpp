/*
 * Runs the printer setup program around one settings record. MAIN opens the file, loads record 1
 * into KRS and loops over the menu; PRINTERSELEC and PORTSELECT change KRS, call GETDISK when
 * output goes to a file, and store the record with write_settings. KRS is the working copy, and a
 * change reaches the disk only when encode has copied it into the file's buffer and put or add has
 * written it.
 */
#include "krsetup/krsetup.h"

#include <array>

#include "core/main_screen.h"
#include "core/pulldown.h"
#include "core/working_files.h"
#include "platform/form/form.h"

namespace kr::app::krsetup {
namespace {

// Rows 4 to 10, columns 3 to 18. The main layout and both pull-downs use it.
constexpr Rect menu_box{4, 3, 7, 16};

constexpr std::array<ScreenFill, 3> fills = {{
    {{1, 1, 1, 80}, attr::title},
    {{2, 1, 1, 80}, attr::version_row},
    {{24, 1, 1, 80}, attr::prompt_line},
}};
constexpr std::array<ScreenText, 3> menu_items = {{
    {5, 5, " Printer    ", attr::menu_box},
    {7, 5, " Port       ", attr::menu_box},
    {9, 5, " Exit       ", attr::menu_box},
}};
constexpr std::array<ScreenText, 3> panel_labels = {{
    {5, 47, "Current Setup Parameters", attr::panel},
    {7, 41, "Printer", attr::panel},
    {8, 41, "Port", attr::panel},
}};
constexpr std::array<ScreenText, 3> texts = {{
    {1, 34, "Korvalen Setup", attr::title},
    {2, 68, "Version 1.0", attr::version_row},
    {24, 30, "Select Printer and Port", attr::prompt_line},
}};
const MainScreenLayout layout{attr::base,     fills,        menu_box, menu_items,
                              {4, 39, 6, 39}, panel_labels, texts};

const PulldownSpec printer_pulldown{
    4,
    7,
    24,
    23,
    {" HP LaserJet    ", " PostScript     ", " Epson Graphics ", " PCX Image      "},
    menu_box};
const PulldownSpec port_pulldown{
    6, 8, 15, 23, {" LPT1: ", " LPT2: ", " COM1: ", " COM2: ", " DISK  "}, menu_box};

// Must keep the order of the entries in printer_pulldown: item 4 there is printers[3], "PCX
// Image". These strings go into the record, and "PCX Image" is also compared by name in
// PRINTERSELEC and PORTSELECT.
constexpr std::array<const char*, 4> printers = {"HP LaserJet", "PostScript", "Epson Graphics",
                                                 "PCX Image"};
// Same order as port_pulldown, so item 5 is ports[4], "DISK", the value that selects output to a
// file.
constexpr std::array<const char*, 5> ports = {"LPT1:", "LPT2:", "COM1:", "COM2:", "DISK"};

}  // namespace

PrinterSetup::PrinterSetup(Console& console, const std::string& dir)
    : con(console), file(dir + "/" + krs_file_name, krs_format()) {}

void KRSETUP(PrinterSetup& s) {
  MAIN(s);
}

// Returns only with the file ready. Each failed pass ends in the stop box, where Enter leads to
// another attempt and Esc ends the program.
void G_OPENFILES(PrinterSetup& s) {
  Screen& scr = s.con.screen();
  while (!s.file.open()) {
    if (s.file.error() == err::rebuild_keys) {
      scr.fill(Rect{25, 1, 1, 80}, ' ', attr::inverse);
      s.file.rebuild_keys();
      scr.fill(Rect{25, 1, 1, 80}, ' ', attr::plain);
      // A successful rebuild counts as open, so the loop ends without calling open again.
      if (s.file.error() == 0) break;
    } else if (s.file.error() == err::file_not_found ||
               (s.file.error() == err::bad_record_file && is_empty_file(s.file.data_path()))) {
      // An empty file is one whose making failed (a full disk): it is new.
      s.KRS = unconfigured_printer();
      // The default record must be in the file's buffer before add, which writes it as the first
      // record.
      encode(s.KRS, s.file);
      if (s.file.create() && s.file.add()) break;
    }
    s.con.stop_box("Cannot Open KRSETUP - Error: " + s.file.error_text());
  }
  scr.clear(attr::plain);
}

void write_settings(PrinterSetup& s) {
  while (true) {
    bool ok = true;
    if (s.file.records() >= 1) {
      // get(1) makes record 1 current but also fills the buffer with the old values, so encode has
      // to come after it; the other way round, put would write the old settings back.
      ok = s.file.get(1);
      encode(s.KRS, s.file);
      ok = ok && s.file.put();
    } else {
      // With no record in the file yet, there is nothing to replace and one is added.
      encode(s.KRS, s.file);
      ok = s.file.add();
    }
    if (ok) return;
    s.con.stop_box("Cannot Write KRSETUP - Error: " + s.file.error_text());
  }
}

void SHOW_CONFIG(PrinterSetup& s) {
  Screen& scr = s.con.screen();
  // Blanked first, or a shorter name would leave the end of a longer one standing.
  scr.put(7, 49, std::string(15, ' '), attr::panel);
  scr.put(7, 49, s.KRS.PRINTER.view(), attr::panel);
  // 25 blanks for the 25 characters the port value may take.
  scr.put(8, 49, std::string(25, ' '), attr::panel);
  // For DISK the panel shows the file name instead of the port. The entry field takes up to 30
  // characters, so a long name is cut to its first 25 here but stays whole in the record.
  const std::string port =
      s.KRS.PORT == "DISK" ? s.KRS.IFDISK.str().substr(0, 25) : s.KRS.PORT.str();
  scr.put(8, 49, port, attr::panel);
  // A file edited by hand may name what the lists do not have: row 25 says so for as long
  // as the record does.
  if (const std::string why = krs_fault(s.KRS); !why.empty())
    scr.put(25, 1, pad("KRSETUP.DAT: " + why, 80), attr::inverse);
  else
    scr.fill(Rect{25, 1, 1, 80}, ' ', attr::plain);
}

void MAIN(PrinterSetup& s) {
  Screen& scr = s.con.screen();
  scr.clear(attr::plain);
  G_OPENFILES(s);
  // Drawn after G_OPENFILES, which leaves the screen cleared.
  draw_main_screen(scr, layout);
  scr.cursor.visible = false;
  if (s.file.get(1)) {
    s.KRS = decode_krs(s.file);
  } else {
    // These defaults stay in memory until a choice is completed and written.
    s.KRS = unconfigured_printer();
  }
  SHOW_CONFIG(s);
  form::Menu menu = main_menu(s.con, layout);
  menu.draw();
  while (true) {
    const form::MenuResult r = menu.accept({{}, {{key::Right, key::Enter}}});
    // Esc only beeps; the Exit item is the one way out of this loop.
    if (!r.chosen) {
      if (r.key == key::Esc) s.con.beep();
      continue;
    }
    if (r.item == 1) PRINTERSELEC(s);
    if (r.item == 2) PORTSELECT(s);
    if (r.item == 3) return;
  }
}

void PRINTERSELEC(PrinterSetup& s) {
  Pulldown menu(s.con, printer_pulldown);
  s.con.screen().cursor.visible = false;
  while (true) {
    const form::MenuResult r = menu.accept();
    if (!r.chosen) {
      // Leaving here changes nothing, as KRS is not touched before a choice.
      if (r.key == key::Left || r.key == key::Esc) return;
      continue;
    }
    s.KRS.PRINTER = printers[size_t(r.item - 1)];
    SHOW_CONFIG(s);
    // PCX Image goes to a file, so the port is forced to DISK and the name is asked for. Esc in
    // that window keeps the earlier IFDISK; the printer and port are written below either way.
    if (s.KRS.PRINTER == "PCX Image") {
      s.KRS.PORT = "DISK";
      GETDISK(s);
    }
    write_settings(s);
    menu.close();
    SHOW_CONFIG(s);
    return;
  }
}

void PORTSELECT(PrinterSetup& s) {
  Pulldown menu(s.con, port_pulldown);
  s.con.screen().cursor.visible = false;
  while (true) {
    const form::MenuResult r = menu.accept();
    if (!r.chosen) {
      if (r.key == key::Left || r.key == key::Esc) return;
      continue;
    }
    const std::string port = ports[size_t(r.item - 1)];
    // Keeps the rule set in PRINTERSELEC: PCX Image allows no port but DISK. The test comes before
    // KRS changes, and the pull-down stays open for another choice.
    if (s.KRS.PRINTER == "PCX Image" && port != "DISK") {
      s.con.beep();
      continue;
    }
    s.KRS.PORT = port;
    if (port == "DISK")
      GETDISK(s);
    else
      s.KRS.IFDISK = "";
    write_settings(s);
    menu.close();
    SHOW_CONFIG(s);
    return;
  }
}

void GETDISK(PrinterSetup& s) {
  form::Window w(s.con, {14, 18, 5, 44, attr::pulldown, Frame::double_line, true});
  w.text(2, 3, "Enter complete drive, path and file name");
  form::Entry name(s.con, {w.row(3), 25, 30, 30, form::EntryKind::text, attr::pulldown},
                   s.last_entry);
  Screen& scr = s.con.screen();
  name.draw();
  scr.put(w.row(4), 25, std::string(30, ' '), attr::pulldown);
  while (true) {
    const form::EntryResult r = name.accept({{key::Esc}, {}});
    // Kept even when the user leaves with Esc, so the next window starts with the text typed last.
    s.last_entry = name.value();
    if (r.key == key::Esc) return;
    const std::string text = name.value();
    // Only the drive's colon is checked: "C:\OUT.PCX" passes, while "OUT.PCX" is turned down
    // because its second character is U. The length test comes first so that text[1] exists.
    if (text.size() < 2 || text[1] != ':') {
      scr.put(w.row(4), 25, std::string(30, ' '), attr::pulldown);
      scr.put(w.row(4), 25, "      No drive specified!", attr::pulldown);
      s.con.beep();
      continue;
    }
    s.KRS.IFDISK = text;
    // Stored here already; the calling menu writes the same record again after the return.
    write_settings(s);
    return;
  }
}

}  // namespace kr::app::krsetup
