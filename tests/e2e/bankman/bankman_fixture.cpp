#include "tests/e2e/bankman/bankman_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace bankman_e2e {

const std::string kBanner =
    "music driver QORVZN VORX3.00 sound library manager BANKMAN version 1.00 \n"
    "Rebuilt for the dosrt machine, 2026\n";

const std::string kUsage =
    "Syntax ;\n"
    "         bankman.exe <option> [libfile] [[cmd]filename]...\n"
    "Option ;\n"
    "Cmd    ;\n"
    "         +         Add     sound object\n"
    "         -         Delete  sound object\n"
    "         *         Extract sound object\n"
    "         -+ or +-  Replace sound object\n"
    "         -* or *-  Extract and delete sound object\n";

namespace {

constexpr size_t kTimeSize = 6;

std::string padded(const std::string& text, size_t size) {
  std::string field = text.substr(0, size);
  field.resize(size, '\0');
  return field;
}

std::string le32(int64_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[size_t(i)] = char(uint32_t(v) >> (8 * i));
  return s;
}

// The driver ID in an object's bytes, as the reader takes it.
std::string id_of(const std::string& object) {
  size_t nul = object.find('\0', 21);
  if (nul == std::string::npos) return "";
  std::string id = object.substr(nul + 1, 16);
  return id.substr(0, id.find('\0'));
}

}  // namespace

std::string header_text() {
  return std::string("Rirer\x01\x00\x20\x1a", 9) +
         "\nVORX3.00 library manager bankman version 1.00 \nRebuilt for the dosrt machine, 2026\n" + std::string(1, '\0');
}

std::string object(const std::string& id, const std::string& body, const std::string& text) {
  std::string o = "VORX3.00 sound object" + text + std::string(1, '\0') + id;
  if (id.size() < 16) o += '\0';
  return o + body;
}

std::string entry_bytes(const Entry& e) {
  std::string id = e.id.empty() ? id_of(e.object) : e.id;
  std::string bytes(1, '\x01');
  bytes += padded(e.name, 13);
  bytes += le32(int64_t(e.object.size()));
  bytes += padded(id, 16);
  return bytes += e.object;
}

std::string library(const std::vector<Entry>& entries, const std::string& time) {
  std::string lib = header_text() + padded(time, kTimeSize) + std::string(16, '\0');
  for (const Entry& e : entries) lib += entry_bytes(e);
  return lib + '\0';
}

std::string without_time(const std::string& lib) {
  size_t at = header_text().size();
  if (lib.size() < at + kTimeSize || lib.compare(0, at, header_text()) != 0) return lib;
  return lib.substr(0, at) + std::string(kTimeSize, '\0') + lib.substr(at + kTimeSize);
}

std::string listing(const std::vector<Entry>& entries) {
  std::string out = " No_ Filename____ Driver-ID_______ Size(bytes)\n";
  int n = 0;
  for (const Entry& e : entries) {
    char row[128];
    std::string id = e.id.empty() ? id_of(e.object) : e.id;
    std::snprintf(row, sizeof row, " %3d %-12s %-16s %11ld\n", ++n, e.name.c_str(), id.c_str(), long(e.object.size()));
    out += row;
  }
  return out;
}

e2e::Options with_env(std::map<std::string, std::string> env) {
  e2e::Options options;
  options.env = std::move(env);
  return options;
}

namespace {

// The clock of every run; holds() expects its time bytes.
constexpr const char* kClock = "2024-02-29 13:45:07";

}  // namespace

Bankman::Bankman() { write("tmp/.keep", ""); }

e2e::Result Bankman::run(const std::vector<std::string>& args, e2e::Options options) const {
  if (!options.env.count("TMP")) options.env["TMP"] = path("tmp").string();
  if (!options.env.count("DOSRT_CLOCK")) options.env["DOSRT_CLOCK"] = kClock;
  return Scratch::run("bankman", args, options);
}

pid_t Bankman::spawn(const std::vector<std::string>& args, const std::string& err_file) const {
  e2e::Options options;
  options.env = {{"TMP", path("tmp").string()}, {"DOSRT_CLOCK", kClock}};
  return e2e::spawn_in(dir(), e2e::program("bankman"), args, options,
                       err_file.empty() ? e2e::fs::path() : path(err_file));
}

int Bankman::wait_for(pid_t pid, int seconds) { return e2e::wait_for(pid, seconds); }

void Bankman::expect_fatal(const e2e::Result& r, const std::string& message, const std::string& library_bytes) const {
  EXPECT_EQ(r.out, start() + message);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read("music.lis"), library_bytes);
  EXPECT_FALSE(exists("tmp/$bnktmp$.$$$"));
}

::testing::AssertionResult Bankman::holds(const std::string& file, const std::vector<Entry>& entries) const {
  // The fixed clock of run(): 2024 (its low byte), February 29th, 13:45:07.
  static const std::string kTime = {'\xE8', 2, 29, 13, 45, 7};
  if (read(file) != library(entries, kTime)) return ::testing::AssertionFailure() << file << " holds other bytes";
  return ::testing::AssertionSuccess();
}

}  // namespace bankman_e2e
