// kr_completion PROGRAM: writes the bash completion of krprog, krload or krsetup on
// stdout. The build runs it, so the options completed are those the program's --help
// lists, read from the same table, and the values are the lists the pickers offer.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/frequencies.h"
#include "config/load_file.h"
#include "krload/run_options.h"
#include "krprog/run_options.h"
#include "krsetup/krsetup_command.h"

namespace {

struct Listed {
  std::string name, value;  // value: what --help calls it; empty for a flag
};

bool is_value_word(std::string_view w) {
  if (w.empty()) return false;
  for (const char c : w)
    if (!((c >= 'A' && c <= 'Z') || c == ':' || c == '_')) return false;
  return true;
}

// The options of a usage text: every line "  --name [VALUE]  help".
std::vector<Listed> listed_options(const std::string& usage) {
  std::vector<Listed> found;
  size_t at = 0;
  while (at < usage.size()) {
    size_t end = usage.find('\n', at);
    if (end == std::string::npos) end = usage.size();
    const std::string_view line(usage.data() + at, end - at);
    at = end + 1;
    if (line.substr(0, 4) != "  --") continue;
    size_t name_end = 4;
    while (name_end < line.size() && line[name_end] != ' ') ++name_end;
    Listed o{std::string(line.substr(4, name_end - 4)), {}};
    // A value's name follows after one blank; the help after two, or after one when the
    // name and value fill the column.
    if (name_end + 1 < line.size() && line[name_end + 1] != ' ') {
      const size_t word_end = std::min(line.find(' ', name_end + 1), line.size());
      const std::string_view word = line.substr(name_end + 1, word_end - name_end - 1);
      const bool padded = line.substr(word_end, 2) == "  " || word_end == line.size();
      if (is_value_word(word) && (word.size() > 1 || padded)) o.value = std::string(word);
    }
    found.push_back(o);
  }
  return found;
}

std::string sizes() {
  std::string s;
  for (const kr::app::TransferSize& t : kr::app::transfer_sizes) {
    const std::string_view item = t.item;
    const size_t first = item.find_first_not_of(' ');
    s += (s.empty() ? "" : " ") + std::string(item.substr(first, item.find(' ', first) - first));
  }
  return s;
}

std::string frequencies() {
  std::string s;
  for (const kr::app::Frequency& f : kr::app::frequencies)
    s += (s.empty() ? "" : " ") + std::to_string(f.seconds);
  return s;
}

std::string script(const std::string& program, const std::string& usage) {
  const std::vector<Listed> options = listed_options(usage);
  std::string words, dirs, size_opts, every_opts, other_values;
  auto add = [](std::string& list, const std::string& name) {
    list += (list.empty() ? "" : "|") + ("--" + name);
  };
  for (const Listed& o : options) {
    words += (words.empty() ? "" : " ") + ("--" + o.name);
    // The Transfer Size and Frequency lists by their options; other values are typed.
    if (o.value == "LOCATION")
      add(dirs, o.name);
    else if (o.name == "size")
      add(size_opts, o.name);
    else if (o.name == "every")
      add(every_opts, o.name);
    else if (!o.value.empty())
      add(other_values, o.name);
  }
  const std::string f = "_" + program;
  std::string s = "# bash completion for " + program + ", made from its --help at build time\n";
  s += f + "() {\n  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n";
  s += "  case $prev in\n";
  if (!dirs.empty())
    s += "    " + dirs + ")\n      compopt -o filenames 2>/dev/null\n" +
         "      COMPREPLY=($(compgen -d -- \"$cur\"))\n      return ;;\n";
  if (!size_opts.empty())
    s += "    " + size_opts + ")\n      COMPREPLY=($(compgen -W '" + sizes() +
         "' -- \"$cur\"))\n      return ;;\n";
  if (!every_opts.empty())
    s += "    " + every_opts + ")\n      COMPREPLY=($(compgen -W '" + frequencies() +
         "' -- \"$cur\"))\n      return ;;\n";
  if (!other_values.empty())
    s += "    " + other_values + ")\n      COMPREPLY=()\n      return ;;\n";
  s += "  esac\n  COMPREPLY=($(compgen -W '" + words + "' -- \"$cur\"))\n}\n";
  s += "complete -F " + f + " " + program + "\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc == 2 ? argv[1] : "";
  std::string usage;
  if (program == "krprog")
    usage = kr::app::tester_usage();
  else if (program == "krload")
    usage = kr::app::krload::load_usage();
  else if (program == "krsetup")
    usage = kr::app::krsetup::krsetup_usage();
  else {
    std::fputs("usage: kr_completion krprog|krload|krsetup\n", stderr);
    return 2;
  }
  std::fputs(script(program, usage).c_str(), stdout);
  return 0;
}
