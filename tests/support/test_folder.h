// A private folder for one in-process test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

// <temp>/<prefix>-<pid>-<test name>, made empty: one folder whatever the name.  A death test's child runs
// the test again up to its death statement and never reaches TearDown; it
// gets a folder inside its parent's, so the parent's clean-up removes both.
inline std::filesystem::path test_folder(const std::string& prefix) {
  namespace fs = std::filesystem;
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : test)
    if (c == '/') c = '-';  // a parameterised test's name holds its instance after a slash
  const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
  fs::path own = fs::path(::testing::TempDir()) / (prefix + "-" + std::to_string(child ? getppid() : getpid()) + "-" + test);
  if (child) own /= "child-" + std::to_string(getpid());
  fs::remove_all(own);
  fs::create_directories(own);
  return own;
}

}  // namespace test_support
