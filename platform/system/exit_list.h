// What must be done on every way out of a program (normal end, the stop box's Esc, SIGHUP,
// SIGTERM, a restart): flush held records, remove a run's copies, restore the terminal.
// Procedures add their actions while they need them and take them away when done.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kr {

class ExitList {
 public:
  // Adds (or replaces) the action of that name. Actions run newest first.
  void add(const std::string& name, std::function<void()> action);
  void remove(const std::string& name);
  bool has(const std::string& name) const;
  // Runs every action once, newest first, and empties the list.
  void run_all();

  // Ends the program after run_all(). Programs keep the default (std::exit); tests install
  // a hook that unwinds instead, so they can look at what was left behind.
  [[noreturn]] void quit(int status);
  void set_terminator(std::function<void(int)> t) { terminator_ = std::move(t); }

 private:
  struct Entry {
    std::string name;
    std::function<void()> action;
  };
  std::vector<Entry> entries_;
  std::function<void(int)> terminator_;
};

// An exit action held for a scope: added to the list when made, run at most once (by
// run(), by the orderly exit, or when the scope is left without either) and taken away
// then. Its action must not throw: it may run while an exception unwinds the scope.
class ExitGuard {
 public:
  ExitGuard(ExitList& list, std::string name, std::function<void()> action);
  ~ExitGuard() { run(); }
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;

  void run();
  bool done() const { return done_; }

 private:
  ExitList& list_;
  std::string name_;
  std::function<void()> action_;
  bool done_ = false;
};

}  // namespace kr
