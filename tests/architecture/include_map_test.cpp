// The include map's checker on small tables and trees, so that each kind of
// fault is seen to be reported.
#include "tests/architecture/include_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace include_map {

namespace {

const char* const kTable =
    "Some text.\n"
    "\n"
    "| folder | owns | may include |\n"
    "|---|---|---|\n"
    "| `low/` | the bottom (`x` here is prose) | — |\n"
    "| `mid/` | the middle | `low/` |\n"
    "| `top/`, `side/` | the programs | `mid/`, `low/one.h` |\n"
    "| `tests/` | tests | anything |\n"
    "\n"
    "| other | table |\n"
    "|---|---|\n"
    "| `nope/` | ignored |\n";

// A tree of the given sources and includes; the folders are those the
// sources lie in.
Tree tree(std::vector<std::string> files, std::vector<Include> includes) {
  std::set<std::string> paths(files.begin(), files.end());
  for (const std::string& f : files)
    for (size_t slash = f.find('/'); slash != std::string::npos; slash = f.find('/', slash + 1))
      paths.insert(f.substr(0, slash + 1));
  return {files, includes, [paths](const std::string& p) { return paths.count(p) > 0; }};
}

// The sources of a tree that follows kTable, with one include of each allowance.
Tree sound_tree() {
  return tree({"low/one.h", "low/two.h", "mid/m.cpp", "top/t.cpp", "side/s.cpp", "tests/x_test.cpp"},
              {{"low/two.h", "low/one.h"},
               {"mid/m.cpp", "low/two.h"},
               {"top/t.cpp", "mid/m.h"},
               {"top/t.cpp", "low/one.h"},
               {"side/s.cpp", "mid/m.h"},
               {"side/s.cpp", "low/one.h"},
               {"tests/x_test.cpp", "top/t.h"}});
}

std::vector<Row> rows(const std::string& text) {
  std::string error;
  std::vector<Row> r = parse_table(text, &error);
  EXPECT_EQ(error, "");
  return r;
}

}  // namespace

TEST(IncludeMap, TheTableIsReadRowByRowInItsOrder) {
  const std::vector<Row> r = rows(kTable);
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].folder, "low/");
  EXPECT_TRUE(r[0].allowed.empty());
  EXPECT_FALSE(r[0].anything);
  EXPECT_EQ(r[2].folder, "top/");
  EXPECT_EQ(r[3].folder, "side/");
  EXPECT_EQ(r[3].allowed, (std::vector<std::string>{"mid/", "low/one.h"}));
  EXPECT_TRUE(r[4].anything);
}

TEST(IncludeMap, AMalformedTableIsReported) {
  for (const char* text : {"no table here\n", "| folder | may include |\n|---|---|\n| top | `low/` |\n",
                           "| folder | may include |\n|---|---|\n| `top` | `low/` |\n"}) {
    std::string error;
    EXPECT_TRUE(parse_table(text, &error).empty()) << text;
    EXPECT_NE(error, "") << text;
  }
}

TEST(IncludeMap, OnlyQuotedIncludesCount) {
  EXPECT_EQ(quoted_includes("#include <vector>\n#include \"a/b.h\"\n  #  include \"c.h\" // x\n// #include \"d.h\"\n"),
            (std::vector<std::string>{"a/b.h", "c.h"}));
}

TEST(IncludeMap, ATreeThatFollowsTheTableHasNoFault) { EXPECT_EQ(check(rows(kTable), sound_tree()), std::vector<std::string>{}); }

TEST(IncludeMap, EachFaultIsNamed) {
  struct Case {
    const char* what;
    std::vector<std::string> extra_files;
    std::vector<Include> extra_includes;
    std::string fault;
  } cases[] = {
      {"an include upwards", {}, {{"low/one.h", "mid/m.h"}}, "low/one.h: #include \"mid/m.h\" is not allowed for low/"},
      {"a header of a folder allowed only one", {}, {{"top/t.cpp", "low/two.h"}},
       "top/t.cpp: #include \"low/two.h\" is not allowed for top/"},
      {"an include of no folder in the table", {}, {{"mid/m.cpp", "zlib.h"}},
       "mid/m.cpp: #include \"zlib.h\" is not allowed for mid/"},
      {"a source in a folder without a row", {"extra/e.cpp"}, {}, "extra/e.cpp: its folder has no row in the table"},
  };
  for (const Case& c : cases) {
    Tree t = sound_tree();
    for (const std::string& f : c.extra_files) t.files.push_back(f);
    for (const Include& i : c.extra_includes) t.includes.push_back(i);
    EXPECT_EQ(check(rows(kTable), t), std::vector<std::string>{c.fault}) << c.what;
  }
}

TEST(IncludeMap, StaleRowsAreNamed) {
  struct Case {
    const char* what;
    std::string row;
    std::vector<std::string> extra_files;
    std::string fault;
  } cases[] = {
      {"a folder that is gone", "| `gone/` | x | — |\n", {}, "stale row: gone/ is not in the tree"},
      {"an allowance of nothing", "| `mid/` | x | `low/three.h` |\n", {"mid/m.cpp"},
       "stale row: mid/ allows low/three.h, which is not in the tree"},
      {"an allowance nothing uses", "| `mid/` | x | `low/` |\n", {"mid/m.cpp"},
       "stale row: mid/ allows low/, which it does not include"},
  };
  for (const Case& c : cases) {
    const std::string table =
        "| folder | owns | may include |\n|---|---|---|\n| `low/` | x | — |\n| `top/` | x | `low/` |\n" + c.row;
    std::vector<std::string> files = {"low/one.h", "top/t.cpp"};
    files.insert(files.end(), c.extra_files.begin(), c.extra_files.end());
    EXPECT_EQ(check(rows(table), tree(files, {{"top/t.cpp", "low/one.h"}})), std::vector<std::string>{c.fault}) << c.what;
  }
}

TEST(IncludeMap, ARuntimeLayerMayNotStandOnOneListedAboveIt) {
  const std::string table =
      "| folder | owns | may include |\n|---|---|---|\n"
      "| `dosrt/base/` | x | — |\n| `dosrt/cpu/` | x | `dosrt/base/`, `dosrt/host/h.h` |\n"
      "| `dosrt/host/` | x | `dosrt/base/` |\n";
  const Tree t = tree({"dosrt/base/b.h", "dosrt/cpu/c.cpp", "dosrt/host/h.h"},
                      {{"dosrt/cpu/c.cpp", "dosrt/base/b.h"},
                       {"dosrt/cpu/c.cpp", "dosrt/host/h.h"},
                       {"dosrt/host/h.h", "dosrt/base/b.h"}});
  EXPECT_EQ(check(rows(table), t), std::vector<std::string>{"dosrt/cpu/ allows dosrt/host/h.h of a layer above it"});
}

}  // namespace include_map
