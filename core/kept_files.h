// The files the programs keep, wherever they lie: their names, written once here (the
// programs open them by these names), and what a print or a picture to a file the user
// names must never replace, told by the name alone.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kr::app {

// The working files in a program's directory. Each record file has its key file (.k01) or
// its memo file (.mem) beside it; krsetup's settings are krs_file_name
// (core/printer_settings.h), and a lock file ends in ".lck".
inline constexpr const char* results_file_name = "korvalen.dat";
inline constexpr const char* tester_config_name = "krconfig.dat";
inline constexpr const char* tester_lock_name = "korvalen.lck";
inline constexpr const char* krload_config_name = "krload.dat";
inline constexpr const char* krload_lock_name = "krload.lck";
// A retrieve copies a set here, beside the working files, before it replaces them.
inline constexpr const char* retrieve_results_stage = "krretr_r.dat";
inline constexpr const char* retrieve_config_stage = "krretr_c.dat";
// A save or a retrieve notes here each step of putting its files in place, so that a start
// after a kill can undo what it left (files::recover_staged).
inline constexpr const char* staging_journal = "krstage.lst";

struct KeptRecordFile {
  const char* data;
  const char* companion;  // the extension of its key or memo file
  bool set_aside;         // a damaged one is set aside as NAME.bad (core/working_files.h)
};
inline constexpr std::array<KeptRecordFile, 5> kept_record_files = {{
    {results_file_name, "k01", true},
    {tester_config_name, "mem", true},
    {krload_config_name, "mem", true},
    {retrieve_results_stage, "k01", false},
    {retrieve_config_stage, "mem", false},
}};

// Why a file of this name (no directory) is one the programs keep, as a print refuses it:
// "A Working File Of Korvalen" (the programs' working, settings and lock files, the copies
// set aside from damaged ones, load files and their copies at the locations),
// "A Results Set Of Korvalen" (the four files of a saved set, by extension), or "" when it
// is none of them. Case does not count, as in DOS names.
std::string kept_file(std::string_view file_name);

}  // namespace kr::app
