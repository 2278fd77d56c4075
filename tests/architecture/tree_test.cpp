// The tree's #include lines against the map in docs/ARCHITECTURE.md.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/architecture/include_map.h"

namespace include_map {

TEST(IncludeMap, TheTreeFollowsTheMapOfTheArchitectureDocument) {
  const std::string root = DOSRT_SOURCE_DIR;
  std::ifstream in(root + "/docs/ARCHITECTURE.md");
  ASSERT_TRUE(in) << "docs/ARCHITECTURE.md cannot be read";
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const std::vector<Row> rows = parse_table(text.str(), &error);
  ASSERT_EQ(error, "");
  const Tree tree = read_tree(root);
  ASSERT_FALSE(tree.files.empty());
  std::string faults;
  for (const std::string& fault : check(rows, tree)) faults += fault + "\n";
  EXPECT_EQ(faults, "");
}

}  // namespace include_map
