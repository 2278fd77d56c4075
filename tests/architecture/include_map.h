// The include map of docs/ARCHITECTURE.md: per folder, the folders and
// single headers its code may include, checked against the tree's
// #include "..." lines.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace include_map {

struct Row {
  std::string folder;                // "dosrt/cpu/"
  bool anything = false;             // may include whatever it likes
  std::vector<std::string> allowed;  // folders ("dosrt/base/") and headers ("dosrt/cpu/cpu.h")
};

// The rows of the table whose header row names the columns "folder" and
// "may include", in their order.  A folder cell may name several folders.
// The include cell's backticked entries are the allowances; a cell without
// one allows nothing outside the folder itself, unless it says "anything".
// *error says what is malformed, and no rows come back then.
std::vector<Row> parse_table(const std::string& markdown, std::string* error);

struct Include {
  std::string file;    // "dosrt/cpu/core.h", relative to the tree's root
  std::string target;  // "dosrt/base/memory.h", as written
};

struct Tree {
  std::vector<std::string> files;  // the C and C++ sources, relative to the root
  std::vector<Include> includes;
  std::function<bool(const std::string& path)> exists;  // a file or a folder ("x/") of the tree
};

// The #include "..." targets of a C++ source text.
std::vector<std::string> quoted_includes(const std::string& source);

// Every C and C++ source below root with its includes; build trees (a
// folder holding CMakeCache.txt) and hidden folders are left out.
Tree read_tree(const std::string& root);

// One line per fault, each naming what is wrong:
//  - a source in a folder the table has no row for;
//  - an include of another folder that its row does not allow;
//  - an allowance of a dosrt/ folder listed below the row's own (the
//    dosrt/ rows run from the bottom layer up);
//  - a stale row: a folder that is not there, an allowance that names
//    nothing, or one that no include uses.
std::vector<std::string> check(const std::vector<Row>& rows, const Tree& tree);

}  // namespace include_map
