#include "run/command_setup.h"

#include <sys/stat.h>

#include <string>

#include "config/load_file.h"
#include "config/rules.h"
#include "core/config_summary.h"
#include "core/updconfig.h"
#include "platform/dos/kept_dir.h"
#include "platform/text/fixed_string.h"
#include "platform/text/number_format.h"
#include "run/prepare_run.h"

namespace kr::app {

namespace {

constexpr size_t location_width = 30;

// Where the pickers' changes go: a copy of the record and the flags for the trial, or the
// configuration itself.
class Target {
 public:
  virtual ~Target() = default;
  virtual Globals& g() = 0;
  virtual const SncRecord& record() = 0;
  virtual void update(UpdateWord word, std::string_view v1 = {}, std::string_view v2 = {}) = 0;
  // CREATEFILE: the load file of that size made and recorded.
  virtual void load_file(int64_t size, std::string_view name) = 0;
  void update(UpdateWord word, int64_t v1, std::string_view v2 = {}) {
    update(word, std::to_string(v1), v2);
  }
};

class Trial final : public Target {
 public:
  explicit Trial(Tester& t) : t_(t), r_(t.SNC), g_(t.g) {}
  using Target::update;
  Globals& g() override { return g_; }
  const SncRecord& record() override { return r_; }
  void update(UpdateWord word, std::string_view v1, std::string_view v2) override {
    apply_update(t_.variant, r_, g_, word, v1, v2);
    // The panel's refresh takes the working copies from the record, as SHOW_CONFIG does.
    take_working_copies(r_, g_, t_.config.format().record_length);
  }
  void load_file(int64_t size, std::string_view name) override {
    new_size_ = size;
    update("createfile", size, name);
  }
  int64_t new_size() const { return new_size_; }

 private:
  Tester& t_;
  SncRecord r_;
  Globals g_;
  int64_t new_size_ = -1;
};

class Store final : public Target {
 public:
  explicit Store(Tester& t) : t_(t) {}
  using Target::update;
  Globals& g() override { return t_.g; }
  const SncRecord& record() override { return t_.SNC; }
  void update(UpdateWord word, std::string_view v1, std::string_view v2) override {
    UPDCONFIG(t_, word, v1, v2);
  }
  void load_file(int64_t size, std::string_view name) override { CREATEFILE(t_, size, name); }

 private:
  Tester& t_;
};

// The listed size of a number of Kb, if there is one.
const TransferSize* listed_size(int64_t kb) {
  for (const TransferSize& s : transfer_sizes)
    if (text_to_int(s.item) == kb) return &s;
  return nullptr;
}

// Whether the load file stored is already the one of that size and name, whole in the
// working directory: a run that gives the same size again need not write it afresh.
bool load_file_kept(Tester& t, int64_t size, std::string_view name) {
  if (t.SNC.FS_SIZE != size || !(t.SNC.FS_NAME == name)) return false;
  struct stat st {};
  const std::string file(clip(name));
  return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == size;
}

// The choices in the order that lets each see the one before: the mode first, as it makes
// the To location "NUL", then the locations, the size and the rest.
void make_choices(Tester& t, const SetupOptions& o, Target& to) {
  Globals& g = to.g();
  if (o.read_only) {
    g.cur_read_write = *o.read_only ? 0 : 1;
    to.update("selrwmode", g.cur_read_write);
  }
  if (o.from) to.update("select_drv_a", *o.from);
  if (o.to) to.update("select_drv_b", *o.to);
  if (o.size && o.size->bytes) {
    if (!load_file_kept(t, o.size->number, other_load_name))
      to.load_file(o.size->number, other_load_name);
    to.update("usersize", o.size->number, other_load_name);
  } else if (o.size) {
    const TransferSize* s = listed_size(o.size->number);
    if (!load_file_kept(t, s->bytes, s->name)) to.load_file(s->bytes, s->name);
  }
  if (o.samples) to.update("iterations", *o.samples);
  if (o.continuous) to.update("iterations", t.variant.max_samples);
  if (o.every) to.update("intervals", *o.every);
  if (o.vary) {
    g.cur_randomize = *o.vary ? 1 : 0;
    to.update("memvars");
  }
  if (o.both_ways) {
    g.cur_direct_mode = *o.both_ways ? 1 : 0;
    to.update("memvars");
  }
  if (o.files) {
    g.cur_fill_cache = *o.files != 0 ? 1 : 0;
    to.update("cache_mode", *o.files);
  }
  if (o.block) {
    g.cur_block_size = *o.block;
    to.update("memvars");
  }
  if (o.below) {
    g.cur_low_kbs = *o.below;
    g.cur_thre_max = *o.below != 0 ? o.count.value_or(0) : 0;
    g.thresholds_on = g.cur_low_kbs != 0 && g.cur_thre_max != 0 ? 1 : 0;
    to.update("memvars");
  }
}

// A location as the From and To pickers take it, ending in "\" (or the null device as To);
// empty (after telling why, with the value as it was given) when they would not.
std::string checked_location(Tester& t, std::string_view option, std::string location,
                             const std::string& given) {
  // given holds no control character: the command line's UTF-8 check refused them.
  auto refuse = [&](std::string_view why) {
    t.p.con.tell("--" + std::string(option) + " " + (given.empty() ? "''" : given) + ": " +
                 std::string(why));
    return std::string();
  };
  const bool null_device = lower_ascii(location) == "nul" || lower_ascii(location) == "nul:";
  if (null_device && option == "to") return "NUL";
  if (null_device) return refuse("the null device holds no load file; give a drive and directory");
  if (location.empty()) return refuse("No drive specified; give a drive and directory");
  if (location.back() != '\\') location += '\\';
  if (location.size() > location_width) return refuse("longer than 30 characters");
  if (location.size() < 3 || location[1] != ':') return refuse("No drive specified");
  const KeptDir here;
  const FileStatus st = t.p.dos.change_dir(location);
  if (st.code == err::path_not_found) return refuse("Path does not exist!");
  if (st.code == err::invalid_drive) return refuse(st.text);
  return location;
}

bool values_taken(Tester& t, SetupOptions& o) {
  if (o.from && (*o.from = checked_location(t, "from", *o.from, o.from_given)).empty())
    return false;
  if (o.to && (*o.to = checked_location(t, "to", *o.to, o.to_given)).empty()) return false;
  return true;
}

void set_schedule(Tester& t, const SetupOptions& o) {
  Globals& g = t.g;
  Clock& c = t.p.clock();
  if (o.at) {
    g.start_time = *o.at;
    g.start_date = next_day_of(t, *o.at);
  }
  if (o.until) {
    // The end is the first time it comes after the start (or after now).
    const int32_t from_day = o.at ? g.start_date : c.today();
    const int32_t from_time = o.at ? *o.at : c.clock_value();
    g.end_time = *o.until;
    g.end_date = *o.until > from_time ? from_day : from_day + 1;
  }
  if (o.at || o.until) g.schedule_on = g.start_time != 0 || g.end_time != 0 ? 1 : 0;
}

}  // namespace

int32_t next_day_of(Tester& t, int32_t clock_value) {
  Clock& c = t.p.clock();
  return c.clock_value() < clock_value ? c.today() : c.today() + 1;
}

SetupStored store_setup(Tester& t, const SetupOptions& given) {
  SetupOptions o = given;
  if (!values_taken(t, o)) return SetupStored::bad_option;
  Trial trial(t);
  make_choices(t, o, trial);
  if (o.vary && *o.vary && trial.record().INTERVALS == 0) {
    t.p.con.tell("--vary: a Continuous run has no interval to vary (give --every)");
    return SetupStored::bad_option;
  }
  {
    const SncRecord stored = t.SNC;
    const Globals flags = t.g;
    t.SNC = trial.record();
    t.g = trial.g();
    const int code = setup_refusal(t, trial.new_size());
    t.SNC = stored;
    t.g = flags;
    if (code != 0) {
      ERR_SCR(t, code);
      return SetupStored::refused;
    }
  }
  Store store(t);
  make_choices(t, o, store);
  set_schedule(t, o);
  return SetupStored::yes;
}

}  // namespace kr::app
