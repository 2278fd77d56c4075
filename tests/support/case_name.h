// Names for the cases of parameterised suites.  A case name may hold only
// letters, digits and underscores; the build registers each case in CTest
// under that name, so it has to be readable and must not change between
// builds (a printed parameter value would show pointers).
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

// A description as a case name: "disk full, in place" -> "DiskFullInPlace".
// Each word keeps its own letters and gets an upper-case first letter.
inline std::string case_name(std::string_view text) {
  std::string name;
  bool word_start = true;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u)) {
      word_start = true;
      continue;
    }
    name += word_start ? char(std::toupper(u)) : c;
    word_start = false;
  }
  return name;
}

// The name generator for cases that carry their description in `what`.
struct NameFromWhat {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return case_name(info.param.what);
  }
};

}  // namespace test_support
