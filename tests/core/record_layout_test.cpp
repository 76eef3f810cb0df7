// The record layouts: each covers its record byte by byte, writes and reads every field
// where the table says, and is what docs/file-formats.md tells the user.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/config_record.h"
#include "core/printer_settings.h"
#include "core/results_record.h"
#include "core/tester.h"
#include "krload/krload_variant.h"

namespace kr::app {
namespace {

using records::Field;
using records::FieldType;

// One row of a layout as the docs' tables write it: offset, type, field.
struct Row {
  uint32_t offset;
  std::string type, name;
  bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Row& r) {
  return o << r.offset << " " << r.type << " " << r.name;
}

template <class R>
std::vector<Row> rows_of(std::span<const Field<R>> layout) {
  static const char* names[] = {"BYTE", "SHORT", "LONG", "REAL", "STRING"};
  std::vector<Row> out;
  for (const Field<R>& f : layout) {
    std::string type = names[static_cast<int>(f.type)];
    if (f.type == FieldType::STRING) type += "(" + std::to_string(f.width) + ")";
    if (f.count > 1) type = std::to_string(f.count) + " x " + type;
    out.push_back({f.offset, type, std::string(f.name)});
  }
  return out;
}

std::string docs() {
  std::ifstream in(std::string(KR_SOURCE_DIR) + "/docs/file-formats.md");
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The cells of a table row ("| a | b |" gives a and b), none for any other line.
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  if (!line.starts_with("|")) return out;
  for (size_t at = 1, bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) {
    std::string c = line.substr(at, bar - at);
    c.erase(0, c.find_first_not_of(' '));
    c.erase(c.find_last_not_of(' ') + 1);
    out.push_back(c);
  }
  return out;
}

bool digits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The record length the docs' first table gives a data file.
uint32_t documented_length(const std::string& file) {
  std::istringstream lines(docs());
  std::string line;
  while (std::getline(lines, line)) {
    const std::vector<std::string> c = cells(line);
    if (c.size() >= 3 && c[0].starts_with("`" + file + "`") && digits(c[2]))
      return static_cast<uint32_t>(std::stoul(c[2]));
  }
  return 0;
}

// The table under the docs' heading that names the record.
std::vector<Row> documented(const std::string& record) {
  const std::string text = docs();
  const size_t at = text.find("## Record `" + record + "`");
  if (at == std::string::npos) return {};
  std::istringstream lines(text.substr(at));
  std::string line;
  std::getline(lines, line);  // the heading
  std::vector<Row> out;
  while (std::getline(lines, line) && !line.starts_with("## ")) {
    const std::vector<std::string> c = cells(line);
    if (c.size() >= 3 && digits(c[0]))
      out.push_back({static_cast<uint32_t>(std::stoul(c[0])), c[1], c[2]});
  }
  return out;
}

template <class R>
void expect_contiguous(std::span<const Field<R>> layout, uint32_t length) {
  uint32_t at = 0;
  for (const Field<R>& f : layout) {
    EXPECT_EQ(f.offset, at) << f.name;
    at = f.end();
  }
  EXPECT_EQ(at, length);
}

TEST(RecordLayout, EachCoversItsRecordAndIsWhatTheDocsSay) {
  expect_contiguous<SnoRecord>(sno_layout, sno_record_length);
  expect_contiguous<SncRecord>(snc_layout, snc_record_length);
  expect_contiguous<KrsRecord>(krs_layout, krs_record_length);
  EXPECT_EQ(documented("SNO"), rows_of<SnoRecord>(sno_layout));
  EXPECT_EQ(documented("SNC"), rows_of<SncRecord>(snc_layout));
  EXPECT_EQ(documented("KRS"), rows_of<KrsRecord>(krs_layout));
  EXPECT_EQ(documented_length("korvalen.dat"), sno_record_length);
  EXPECT_EQ(documented_length("krconfig.dat"), snc_record_length);
  EXPECT_EQ(documented_length("krload.dat"), krload::krload_variant().config_length);
  EXPECT_EQ(documented_length("KRSETUP.DAT"), krs_record_length);
}

}  // namespace
}  // namespace kr::app
