// kr_bench: the timed copy against dd on the same files and file system, the CPU time of
// a wait between samples, the graph screen's drawing, the programs' start and the export and
// the browser on a full results file against anchors written in C, the waits from a key on
// a full set (the first graph, the browser), the spread of repeated measurements, and, where the
// network share rig can be built (root, FUSE), the rates over links of 40 and 160 Mbit/s.
//
// usage: kr_bench [--dir DIR] [--rounds N]     DIR: a directory on the local disk to time
//        kr_bench --graph                       the graph screen's rows alone
//        kr_bench --view                        the graph view's pages alone
//        kr_bench --anchors [--rounds N]        the start-up, the results screens and the
//                                               waits from a key against their anchors alone
//        kr_bench --records [--dir DIR]         a run's legs against the same copies alone
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "bench/copy_rounds.h"
#include "bench/graph_draw.h"
#include "bench/graph_leg.h"
#include "bench/graph_sixel.h"
#include "bench/graph_view.h"
#include "bench/idle_wait.h"
#include "bench/key_figures.h"
#include "bench/paired.h"
#include "bench/results_screens.h"
#include "bench/run_records.h"
#include "bench/start_figures.h"
#include "platform/clock/clock.h"
#include "platform/dos/dos.h"
#include "run/timed_copy.h"
#include "testbed/share_rig.h"
#include "testbed/yardstick.h"

namespace kr::bench {
namespace {

constexpr long long load_size = 2'048'000;  // the largest load file, 2048 Kb
// The smallest and a middle load file, the largest, and an "-Other-" size of 64,000 Kb.
constexpr long long load_sizes[] = {64'000, 1'024'000, load_size, 64'000'000};
constexpr const char* load_name = "}@2048kb.llf";

struct Options {
  std::string dir = "bench-work";
  int rounds = 20;
};

const char* fs_name(const std::string& path) {
  struct statfs s {};
  if (statfs(path.c_str(), &s) != 0) return "?";
  // The type of f_type differs between platforms; the cast keeps a value with its high bit set,
  // such as btrfs's, comparable with its label.
  switch (static_cast<unsigned long>(s.f_type)) {
    case 0xEF53:
      return "ext2/3/4";
    case 0x58465342:
      return "xfs";
    case 0x9123683E:
      return "btrfs";
    case 0x01021994:
      return "tmpfs: fdatasync does nothing, not a disk figure";
    case 0x65735546:
      return "fuse";
    case 0x6969:
      return "nfs";
    default:
      return "other";
  }
}

// The two heading lines use the same column widths as print_row, so a width changed here must be
// changed there as well.
void print_header() {
  std::printf("%-40s %3s  %10s %10s %10s  %-21s %7s  %7s\n", "", "n", "timed copy", "dd wall",
              "dd own", "copy/dd wall", "copy/dd", "of link");
  std::printf("%-40s %3s  %10s %10s %10s  %-21s %7s  %7s\n", "", "", "KiB/s", "KiB/s", "KiB/s",
              "median [min - max]", "own", "");
}

// One line: median rates, and the timed copy's rate over dd's in each pair of rounds
// (median with the least and the most), and the payload's share of the link.
void print_row(const std::string& label, long long size, const Rounds& r, long long link_bps) {
  // A failed series prints its reason in place of figures, even when some of its rounds were
  // recorded before the failure.
  if (!r.failure.empty()) {
    std::printf("%-40s  FAILED: %s\n", label.c_str(), r.failure.c_str());
    return;
  }
  const PairedFigures f = paired_figures(r, size);
  char link[16] = "", ratio[32];
  // The rate is turned into bytes per second before the division: 4,500 KiB/s against a link_bps
  // of 5,000,000 prints 92.2 %. With a link_bps of 0, as for the local disk, the column stays
  // empty.
  if (link_bps > 0)
    std::snprintf(link, sizeof link, "%.1f %%",
                  100.0 * f.copy_kib_s * 1024.0 / static_cast<double>(link_bps));
  std::snprintf(ratio, sizeof ratio, "%.3f [%.3f - %.3f]", f.ratio_median, f.ratio_min,
                f.ratio_max);
  std::printf("%-40s %3zu  %10.1f %10.1f %10.1f  %-21s %7.3f  %7s\n", label.c_str(),
              r.copier_s.size(), f.copy_kib_s, f.dd_kib_s, f.dd_own_kib_s, ratio,
              f.own_ratio_median, link);
}

// A comma goes before a digit when the digits left, itself included, are a multiple of three: in
// 2048000 that happens with 6 and with 3 left, giving 2,048,000 B. The test for i > 0 keeps a
// six-digit number from starting with a comma.
std::string size_label(long long size) {
  std::string digits = std::to_string(size), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out + " B";
}

// Times each size twice, over an existing target and into a new one, with a row for each. A source
// that cannot be written ends the whole section, while a failed series only marks the result and
// lets the next one run.
bool local_disk(const Options& o) {
  std::filesystem::create_directories(o.dir);
  // The directory must exist by now, since canonical throws on a missing path.
  const std::string dir = std::filesystem::canonical(o.dir);
  std::printf("local disk: %s (%s)\n", dir.c_str(), fs_name(dir));
  print_header();
  SystemClock clock;
  Dos dos(DriveMap{{'L', dir}});
  app::TimedCopier copier(clock, dos);
  bool ok = true;
  // The same files go by two names: these host paths serve dd, and the L: paths below, mapped to
  // the same directory, serve the timed copier.
  const std::string src = dir + "/source.bin", dst = dir + "/" + load_name;
  for (const long long size : load_sizes) {
    if (!share::write_test_file(src, size)) {
      std::printf("cannot write %s\n", src.c_str());
      return false;
    }
    // Only the 64,000,000-byte file is above the limit; it gets half the rounds, 10 for the
    // default 20, but never fewer than 2.
    const int n = size > load_size ? std::max(2, o.rounds / 2) : o.rounds;
    // Both series can share one target name because run_rounds removes the target when it ends.
    // For the rewriting series, its unrecorded first round creates the file that the recorded ones
    // overwrite.
    for (const bool new_file : {false, true}) {
      const Rounds r = run_rounds(
          copier, {"L:\\source.bin", std::string("L:\\") + load_name, src, dst, size, new_file}, n);
      print_row((new_file ? "write new file " : "rewrite in place ") + size_label(size), size, r,
                0);
      ok = ok && r.failure.empty();
    }
    unlink(src.c_str());
  }
  return ok;
}

// For each link speed, times a write from the local directory to the share and then a read from
// the share to the null device. A rig that cannot be had counts as skipped and not as failed, so a
// machine without it can still end with success.
bool share_links(int rounds) {
  if (std::string why = share::rig_unavailable(); !why.empty()) {
    std::printf("network share: skipped, %s\n", why.c_str());
    return true;
  }
  // kernel_cache: pages stay across opens, so each read must drop them to be a transfer.
  share::NetRig rig("kr-bench", "dir_cache=no,kernel_cache");
  SystemClock clock;
  bool ok = true;
  for (const auto& [rate, shown] :
       {std::pair{"40mbit", "40 Mbit/s"}, std::pair{"160mbit", "160 Mbit/s"}}) {
    if (std::string why = rig.up(rate); !why.empty()) {
      std::printf("network share: skipped, %s\n", why.c_str());
      // Leaving the loop keeps ok as the earlier link set it: a failed series at 40 Mbit/s is
      // still reported when the second link cannot be set up.
      break;
    }
    // rate is a plain character pointer, so the string_view is what makes this compare the text.
    // The headings are printed once, above the first link's rows.
    if (rate == std::string_view("40mbit")) {
      std::printf("network share: sshfs at %s over a veth pair shaped by tc tbf (each way)\n",
                  rig.mount().c_str());
      print_header();
    }
    const std::string local = rig.local_dir() + "/" + load_name,
                      remote = rig.mount() + "/" + load_name, tag = std::string(shown) + " ";
    const std::string l_dos = std::string("L:\\") + load_name,
                      n_dos = std::string("N:\\") + load_name;
    // Drive N: stands for the mount, so a copy to it crosses the shaped link, while L: stays on
    // the local side.
    Dos dos(DriveMap{{'L', rig.local_dir()}, {'N', rig.mount()}});
    app::TimedCopier copier(clock, dos);
    if (!share::write_test_file(local, load_size)) return false;
    const Rounds w = run_rounds(copier, {l_dos, n_dos, local, remote, load_size}, rounds);
    print_row(tag + "rewrite 2,048,000 B on N:", load_size, w, rig.rate_bps());
    // Read from a directory the client has not seen, so no page of the writes lingers.
    const std::string from = std::string("from-") + rate;
    // The directory and its file are made on the exported side, not through the mount, so the
    // client does not handle these pages before the first read. The rate in the name gives the
    // second link a directory of its own.
    std::filesystem::create_directory(rig.export_dir() + "/" + from);
    share::write_test_file(rig.export_dir() + "/" + from + "/" + load_name, load_size);
    // The copier is given NUL and dd /dev/null; run_rounds recognises the latter and leaves it in
    // place.
    const Rounds r =
        run_rounds(copier,
                   {"N:\\" + from + "\\" + load_name, "NUL",
                    rig.mount() + "/" + from + "/" + load_name, "/dev/null", load_size},
                   rounds);
    print_row(tag + "read  2,048,000 B to NUL", load_size, r, rig.rate_bps());
    unlink(local.c_str());
    ok = ok && w.failure.empty() && r.failure.empty();
  }
  return ok;
}

void idle_wait() {
  const WaitCost w = measure_wait(10.0);
  std::printf(
      "wait between samples (Console::get_key_until, no key): %.2f s wall, CPU %.4f s "
      "(user %.4f + sys %.4f)\n",
      w.wall_s, w.user_s + w.sys_s, w.user_s, w.sys_s);
}

void graph_draw() {
  const GraphDrawCost g = measure_graph_draw();
  std::printf(
      "graph screen, 80 x 25 cells, one sample (CPU): %.3f ms while the graph fills, %.3f ms "
      "once it scrolls, %.3f ms at the end of 32,767 (goal under 1 ms); the list of %lu "
      "operations replayed: cells %.3f ms, raster %.1f ms, a whole sixel picture of 80 x 24 cells "
      "of 10 x 20 %.1f ms\n",
      g.first_sample_ms, g.scrolling_sample_ms, g.last_sample_ms, g.list_size, g.cells_replay_ms,
      g.pixels_replay_ms, g.sixel_ms);
}

// Measures two cell sizes, and a failure at one does not keep the other from running.
bool graph_sixel() {
  bool ok = true;
  for (const auto& [w, h] : {std::pair{6, 13}, std::pair{10, 20}}) {
    const SixelCost c = measure_graph_sixel(w, h);
    if (!c.failure.empty()) {
      std::printf("graph screen as sixel, cells of %d x %d: FAILED: %s\n", w, h, c.failure.c_str());
      ok = false;
      continue;
    }
    // The 200 samples named in the text are a literal here, not a field of the result, so the
    // number must be kept in step by hand with the measurement.
    std::printf(
        "graph screen as sixel, ncurses on a pseudo-terminal of 80 x 25 cells of %d x %d pixels: "
        "whole picture %.2f ms, %lld bytes; one sample (CPU, median/max of %d; bytes, median/max) "
        "while the graph fills %.3f/%.3f ms, %.0f/%.0f bytes; once it scrolls %.3f/%.3f ms, "
        "%.0f/%.0f bytes (goal at most 3 ms)\n",
        w, h, c.whole_ms, c.whole_bytes, 200, c.filling.cpu_median_ms, c.filling.cpu_max_ms,
        c.filling.bytes_median, c.filling.bytes_max, c.scrolling.cpu_median_ms,
        c.scrolling.cpu_max_ms, c.scrolling.bytes_median, c.scrolling.bytes_max);
  }
  return ok;
}

bool graph_view(const Options& o) {
  const GraphViewCost g = measure_graph_view(std::filesystem::absolute(o.dir).string());
  if (!g.failure.empty()) {
    std::printf("graph view: FAILED: %s\n", g.failure.c_str());
    return false;
  }
  std::printf(
      "graph view, 32,767 records, one page of 230 samples onto 80 x 25 cells (slowest of 10): "
      "page 1 %.2f ms, page 143 %.2f ms, page 285 %.2f ms (goal under 50 ms)\n",
      g.first_page_ms, g.middle_page_ms, g.last_page_ms);
  return true;
}

bool graph_leg(const Options& o) {
  // At least four rounds are run, even when --rounds asks for fewer.
  const GraphLegCost g = measure_graph_leg(o.dir, 20, std::max(4, o.rounds));
  if (!g.failure.empty()) {
    std::printf("graph run's leg: FAILED: %s\n", g.failure.c_str());
    return false;
  }
  std::printf(
      "graph run's leg against the text run's, 2048 Kb, %d legs each: median %.3f ms against "
      "%.3f ms; graph over text by round %.3f [%.3f - %.3f] (goal within 2 %%); the graph "
      "run's CPU beyond the text run's %.3f ms a sample\n",
      g.legs, g.graph_ms, g.text_ms, g.ratio, g.ratio_min, g.ratio_max, g.graph_draw_cpu_ms);
  return true;
}

bool run_records(const Options& o) {
  bool ok = true;
  for (const int size : {64'000, 2'048'000}) {
    // The small file gets five times as many samples as the large one, 2,000 against 400, as each
    // of its copies moves far fewer bytes.
    const int samples = size > 1'000'000 ? 400 : 2'000;
    // Half the rounds asked for, but at least four: 20 gives 10, and 6 gives 4.
    const RunRecordsCost c = measure_run_records(o.dir, size, samples, std::max(4, o.rounds / 2));
    if (!c.failure.empty()) {
      std::printf("a run's legs against the copies alone: FAILED: %s\n", c.failure.c_str());
      ok = false;
      continue;
    }
    std::printf(
        "a Continuous text run's legs against the same copies alone, %d B, %d legs each: median "
        "%.3f ms against %.3f ms; run over alone by round %.3f [%.3f - %.3f]; %.0f samples/s; "
        "the results file grew %d times, the legs right after it %.3f ms, the others %.3f ms\n",
        size, c.legs, c.run_ms, c.alone_ms, c.ratio, c.ratio_min, c.ratio_max, c.samples_per_s,
        c.writes, c.after_write_ms, c.after_nothing_ms);
  }
  return ok;
}

// Builds the text that goes at the end of a row, with two leading blanks to set it off from the
// columns.
std::string queries_note(int queries, double wall_ms) {
  char note[96];
  std::snprintf(note, sizeof note, "  %d questions asked, %.1f ms wall", queries, wall_ms);
  return note;
}

// Ours against anchors written in C, each figure paired round by round.
bool against_anchors(const Options& o) {
  const std::string dir = std::filesystem::absolute(o.dir).string();
  // All three groups are measured before the first line is printed, so their tables appear
  // together after a long silence. Each group carries its own failure: one that fails prints its
  // reason, and the rows of the others still follow.
  const StartFigures st = measure_starts(dir, o.rounds);
  const ScreenFigures sc = measure_results_screens(dir, o.rounds);
  const KeyFigures kf = measure_key_figures(dir, o.rounds);
  std::printf(
      "against anchors written in C (%d rounds, interleaved; CPU is user and system time; "
      "silent: a terminal that answers no question)\n",
      o.rounds);
  print_pair_header();
  bool ok = true;
  if (!st.failure.empty()) {
    std::printf("programs' start: FAILED: %s\n", st.failure.c_str());
    ok = false;
  } else {
    // An empty series here means that there was no second bare program to measure; the rows that
    // take it as their anchor would then have no figures, so a single line replaces them.
    const bool lib = !st.lib_over_bare.ours.empty();
    print_pair_row("krprog start to \"Main Menu\" (CPU)", summarize(st.krprog_answered), "ms",
                   "at most 2");
    print_pair_row("  the same, silent terminal", summarize(st.krprog_silent), "ms", "at most 2",
                   queries_note(st.krprog_queries, st.krprog_silent_wall_ms));
    print_pair_row("krload start to \"Main Menu\", silent (CPU)", summarize(st.krload), "ms",
                   "at most 1.5", queries_note(st.krload_queries, st.krload_wall_ms));
    print_pair_row("krsetup start to its menu, silent (CPU)", summarize(st.krsetup), "ms",
                   "at most 1.5", queries_note(st.krsetup_queries, st.krsetup_wall_ms));
    print_pair_row("peak RSS, krprog at \"Main Menu\"", summarize(st.rss_krprog), "MB",
                   "at most 2");
    if (lib) {
      std::printf("  the bare program linked with the print library as the anchor:\n");
      print_pair_row("  krprog start (CPU)", summarize(st.krprog_answered_lib), "ms", "");
      print_pair_row("  krprog start, silent terminal (CPU)", summarize(st.krprog_silent_lib), "ms",
                     "");
      print_pair_row("  peak RSS, krprog", summarize(st.rss_krprog_lib), "MB", "");
      print_pair_row("  the print library's cost: bare with it / without (CPU)",
                     summarize(st.lib_over_bare), "ms", "");
      print_pair_row("  the same in peak RSS", summarize(st.rss_lib_over_bare), "MB", "");
    } else {
      std::printf("  (no print library found to link the second bare program with)\n");
    }
  }
  if (!sc.failure.empty()) {
    std::printf("results screens: FAILED: %s\n", sc.failure.c_str());
    ok = false;
  } else {
    print_pair_row("browser open, 32,767 records (CPU)", summarize(sc.browser), "ms",
                   "at most 1.5");
    print_pair_row("export, 32,767 records (CPU)", summarize(sc.export_file), "ms", "at most 1.2");
  }
  if (!kf.failure.empty()) {
    std::printf("waits from a key: FAILED: %s\n", kf.failure.c_str());
    ok = false;
  } else {
    std::printf("on a full set (32,767 records); the anchors of the first graph are ours:\n");
    char note[64];
    std::snprintf(note, sizeof note, "  %d questions asked", kf.graph_queries);
    print_pair_row("first graph, silent / cells only (wall from key)", summarize(kf.first_graph),
                   "ms", "at most 1.5", note);
    print_pair_row("krprog start to \"Main Menu\", full set (CPU)", summarize(kf.full_start), "ms",
                   "at most 1.5");
    print_pair_row("browser open from its key / C summing reader (CPU)", summarize(kf.browser),
                   "ms", "at most 1.2");
  }
  return ok;
}

// Reads the arguments as pairs of name and value, starting at index 1. A name at the end without a
// value is ignored, and so is a pair with an unknown name. Rounds are at least 2, so "--rounds 1"
// gives 2, and so does a value that is not a number, which atoi turns into 0.
Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--dir") == 0) o.dir = argv[i + 1];
    if (std::strcmp(argv[i], "--rounds") == 0) o.rounds = std::max(2, std::atoi(argv[i + 1]));
  }
  return o;
}

}  // namespace
}  // namespace kr::bench

// Picks one section by the first argument, or runs them all in turn. The exit code is 0 when no
// section reports a failure; the goals printed beside the figures are not checked, so a slow
// result alone does not change it.
int main(int argc, char** argv) {
  using namespace kr::bench;
  if (argc == 2 && std::strcmp(argv[1], "--graph") == 0) {
    graph_draw();
    // Run on its own line so that its rows appear whatever the leg's measurement returns; placed
    // after the && it would be skipped when that fails.
    const bool sixel = graph_sixel();
    return graph_leg(Options{}) && sixel ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--view") == 0) return graph_view(Options{}) ? 0 : 1;
  if (argc >= 2 && std::strcmp(argv[1], "--anchors") == 0) {
    // Moving argv on by one puts --anchors in the place of the program's name, so parse finds the
    // first pair, such as --rounds 5, at index 1.
    Options o = parse(argc - 1, argv + 1);
    return against_anchors(o) ? 0 : 1;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--records") == 0)
    return run_records(parse(argc - 1, argv + 1)) ? 0 : 1;
  // A first argument that chose no section ends up here, so --dir and --rounds alone lead to the
  // full run.
  const Options o = parse(argc, argv);
  std::printf(
      "Korvalen benchmark: the timed copy against dd bs=30000 conv=fdatasync "
      "(wall clock, open and create included)\n\n");
  bool ok = local_disk(o);
  std::printf("\n");
  // Sends out the finished section before the next long measurement; with output to a file or pipe
  // it would otherwise wait in the buffer.
  std::fflush(stdout);
  idle_wait();
  std::printf("\n");
  graph_draw();
  // The call stands before "&& ok" here and below, so that an earlier failure does not keep a
  // later section from running.
  ok = graph_sixel() && ok;
  ok = graph_leg(o) && ok;
  std::printf("\n");
  std::fflush(stdout);
  ok = graph_view(o) && ok;
  std::printf("\n");
  std::fflush(stdout);
  ok = against_anchors(o) && ok;
  std::printf("\n");
  ok = run_records(o) && ok;
  std::printf("\n");
  std::fflush(stdout);
  // The share comes last and gets half the rounds, but at least two.
  ok = share_links(std::max(2, o.rounds / 2)) && ok;
  return ok ? 0 : 1;
}
