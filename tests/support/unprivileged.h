// The part of a test that needs permissions to bind: an ordinary user runs it as it is;
// root, whom no permission stops, runs it in a child that has become the tests' own user
// (kr-test, which the test setup makes, else nobody) and owns the test's directory.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace kr::test {

// Runs body where permissions bind. Empty when it ran (its failures are the test's, from
// the child too); else why it could not, for the test to skip with.
std::string where_permissions_bind(const std::filesystem::path& dir,
                                   const std::function<void()>& body);

}  // namespace kr::test
