// What a text run does with its samples, as the program's variant says: the tester writes
// one record a sample to the results file, a program that keeps no results only counts
// them. Records are kept in memory while a sample is taken and written between samples:
// at every wait, and in a Continuous run before any has waited there a second, so that a
// run killed outright loses no more than its last second.
#pragma once

#include <cstdint>

#include "core/tester.h"

namespace kr::app {

// The longest a sample of a Continuous run waits in memory, as far as the samples' lengths
// allow: a record is written only between samples.
constexpr int64_t log_hold_ns = 1'000'000'000;

// Before the first sample: the results file is made anew and its writing buffered. False
// (after the stop box) when the samples could not be kept: the run does not start.
bool begin_log(Tester& t);
// Keeps sample number sample, whose figures are in SNO, and writes the records held when
// they are due.
void log_sample(Tester& t, int32_t sample);
// The samples kept so far: with a results file, those on disk (records a full disk keeps
// in memory do not count until they are written).
int64_t samples_logged(Tester& t);
// Writes what is held in memory; every way out of a run comes here. False when it could
// not: the samples stay in memory, for a later flush.
bool flush_log(Tester& t);
// As flush_log, and the first failure after a success is told in the stop box.
void write_log(Tester& t);
// After the run: further records are written at once again.
void end_log(Tester& t);
// Exit: the working results are emptied.
void empty_log(Tester& t);

}  // namespace kr::app
