/*
 * Keeps named exit actions in a list that run_all() empties from the newest end, while an
 * ExitGuard ties one such action to a scope and sees that it runs once, whichever way comes first.
 */
#include "platform/system/exit_list.h"

#include <algorithm>
#include <cstdlib>

namespace kr {

void ExitList::add(const std::string& name, std::function<void()> action) {
  remove(name);
  entries_.push_back({name, std::move(action)});
}

void ExitList::remove(const std::string& name) {
  std::erase_if(entries_, [&](const Entry& e) { return e.name == name; });
}

bool ExitList::has(const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.name == name; });
}

void ExitList::run_all() {
  while (!entries_.empty()) {
    // Taken off the list before it runs, so an action may itself add or remove entries.
    Entry e = std::move(entries_.back());
    entries_.pop_back();
    if (e.action) e.action();
  }
}

void ExitList::quit(int status) {
  run_all();
  if (terminator_) terminator_(status);
  std::exit(status);
}

ExitGuard::ExitGuard(ExitList& list, std::string name, std::function<void()> action)
    : list_(list), name_(std::move(name)), action_(std::move(action)) {
  list_.add(name_, [this] { run(); });
}

void ExitGuard::run() {
  if (done_) return;
  done_ = true;
  list_.remove(name_);
  if (action_) action_();
}

}  // namespace kr
