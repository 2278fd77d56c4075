// Bundle bytes, packed dates and a scratch folder for the databind suite.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace dbt {

namespace fs = std::filesystem;

// A modification time, taken as UTC (the runs get TZ=UTC).
struct Stamp {
  int year, month, day, hour, minute, second;
};
inline constexpr Stamp kMarch1994 = {1994, 3, 5, 13, 7, 42};

uint16_t dos_time(const Stamp& t);
uint16_t dos_date(const Stamp& t);
void set_mtime(const fs::path& path, const Stamp& t);

std::string le16(uint16_t v);
std::string le32(uint32_t v);

// One stored entry: marker, header, contents.  The name is filled to 14 bytes.
std::string entry(uint8_t attribute, uint16_t time, uint16_t date, const std::string& name,
                  const std::string& contents);
// An entry whose size field says size, whatever follows.
std::string entry_header(uint8_t attribute, uint16_t time, uint16_t date, int32_t size, const std::string& name);
// Magic, the entries, the end marker.
std::string library(const std::vector<std::string>& entries);
// A bound executable: exe, the library, "*" and the length of exe.
std::string bound(const std::string& exe, const std::string& library);

// The banner line every run starts with.
extern const std::string kBanner;
// What a run prints: the banner, then body (UTF-8, compared as CP932).
std::string printed(const std::string& body);

// Names each case of a parameterised suite by its name field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return info.param.name;
  }
};

class DatabindTest : public ::testing::Test {
 protected:
  // Runs databind in the scratch folder with TZ=UTC.
  e2e::Result run(const std::vector<std::string>& args, e2e::Options options = {}) const;
  // Writes a file and gives it a known modification time.
  void file(const std::string& name, const std::string& bytes, const Stamp& t = kMarch1994) const;
  e2e::Scratch scratch;
};

}  // namespace dbt
