#include "tests/support/planted.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/e2e.h"

namespace e2e {

namespace {

const std::string kVictimBytes = "the victim's own bytes";

fs::path dangling_target(const fs::path& victim) { return victim.string() + ".made"; }

}  // namespace

const Plant kPlants[5] = {
    {"symbolic link", [](const fs::path& v, const fs::path& at) { fs::create_symlink(fs::absolute(v), at); }},
    {"dangling link", [](const fs::path& v, const fs::path& at) { fs::create_symlink(dangling_target(v), at); }},
    {"hard link", [](const fs::path& v, const fs::path& at) { fs::create_hard_link(v, at); }},
    {"FIFO", [](const fs::path&, const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
    {"folder", [](const fs::path&, const fs::path& at) { fs::create_directory(at); }},
};

Planted::Planted(const Plant& plant, fs::path victim, fs::path at) : victim_(std::move(victim)), at_(std::move(at)) {
  fs::remove_all(at_);
  fs::remove(dangling_target(victim_));
  fs::create_directories(victim_.parent_path());
  std::ofstream(victim_, std::ios::binary) << kVictimBytes;
  plant.make(victim_, at_);
  kind_ = fs::symlink_status(at_).type();
}

::testing::AssertionResult Planted::untouched() const {
  if (read_file(victim_) != kVictimBytes) return ::testing::AssertionFailure() << victim_ << " was written";
  if (fs::exists(fs::symlink_status(dangling_target(victim_))))
    return ::testing::AssertionFailure() << dangling_target(victim_) << " was made through the dangling link";
  if (fs::symlink_status(at_).type() != kind_) return ::testing::AssertionFailure() << at_ << " was replaced";
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
