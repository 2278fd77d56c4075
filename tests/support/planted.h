// Things a hostile user may plant at a name a program is about to write, to
// show that the program never writes through them: each kind stands for, or
// leads to, a victim file that must stay as it was.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace e2e {

struct Plant {
  const char* what;
  // Puts the plant at `at`, leading to the existing file victim.
  void (*make)(const std::filesystem::path& victim, const std::filesystem::path& at);
};

// A symbolic link to the victim, a dangling symbolic link (to a file beside
// the victim that must never appear), a hard link to the victim, a FIFO, a
// folder.
extern const Plant kPlants[5];

// One plant in place: the victim written, the plant made at `at`.
class Planted {
 public:
  Planted(const Plant& plant, std::filesystem::path victim, std::filesystem::path at);
  // The victim holds its bytes, nothing appeared where the dangling link
  // leads, and the plant is still what it was.
  ::testing::AssertionResult untouched() const;

 private:
  std::filesystem::path victim_, at_;
  std::filesystem::file_type kind_;
};

}  // namespace e2e
