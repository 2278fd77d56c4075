#include "tests/e2e/databind/databind_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <stdexcept>

namespace dbt {

const std::string kBanner = "db.lib & DATABIND.EXE version 1.10  Rebuilt for the dosrt machine, 2026\n";

uint16_t dos_time(const Stamp& t) { return uint16_t((t.hour << 11) | (t.minute << 5) | (t.second / 2)); }
uint16_t dos_date(const Stamp& t) { return uint16_t(((t.year - 1980) << 9) | (t.month << 5) | t.day); }

void set_mtime(const fs::path& path, const Stamp& t) {
  std::tm tm = {};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  struct timespec times[2] = {{timegm(&tm), 0}, {timegm(&tm), 0}};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("utimensat " + path.string());
}

std::string le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string le32(uint32_t v) { return le16(uint16_t(v)) + le16(uint16_t(v >> 16)); }

std::string entry_header(uint8_t attribute, uint16_t time, uint16_t date, int32_t size, const std::string& name) {
  std::string padded = name;
  padded.resize(14, '\0');
  return std::string(1, '\x01') + char(attribute) + le16(time) + le16(date) + le32(uint32_t(size)) + padded;
}

std::string entry(uint8_t attribute, uint16_t time, uint16_t date, const std::string& name,
                  const std::string& contents) {
  return entry_header(attribute, time, date, int32_t(contents.size()), name) + contents;
}

std::string library(const std::vector<std::string>& entries) {
  std::string out = "Db2\x1A";
  for (const std::string& e : entries) out += e;
  return out + '\0';
}

std::string bound(const std::string& exe, const std::string& library) {
  return exe + library + "*" + le32(uint32_t(exe.size()));
}

std::string printed(const std::string& body) { return kBanner + e2e::sj(body); }

e2e::Result DatabindTest::run(const std::vector<std::string>& args, e2e::Options options) const {
  options.env.emplace("TZ", "UTC");
  return scratch.run("databind", args, options);
}

void DatabindTest::file(const std::string& name, const std::string& bytes, const Stamp& t) const {
  scratch.write(name, bytes);
  set_mtime(scratch.path(name), t);
}

}  // namespace dbt
