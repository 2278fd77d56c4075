#include "tests/architecture/include_map.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace include_map {

namespace {

std::string trim(const std::string& s) {
  const size_t start = s.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return s.substr(start, s.find_last_not_of(" \t") - start + 1);
}

// The cells of a table line "| a | b | c |".
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::string t = trim(line);
  if (t.size() < 2 || t.front() != '|' || t.back() != '|') return out;
  std::stringstream in(t.substr(1, t.size() - 2));
  std::string cell;
  while (std::getline(in, cell, '|')) out.push_back(trim(cell));
  return out;
}

std::vector<std::string> backticked(const std::string& cell) {
  std::vector<std::string> out;
  static const std::regex quoted("`([^`]+)`");
  for (std::sregex_iterator i(cell.begin(), cell.end(), quoted), end; i != end; ++i) out.push_back((*i)[1]);
  return out;
}

bool is_folder(const std::string& entry) { return !entry.empty() && entry.back() == '/'; }

bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The row whose folder is the longest prefix of path, or null.
const Row* row_of(const std::vector<Row>& rows, const std::string& path) {
  const Row* best = nullptr;
  for (const Row& r : rows)
    if (starts_with(path, r.folder) && (!best || r.folder.size() > best->folder.size())) best = &r;
  return best;
}

bool is_dosrt_layer(const std::string& folder) { return starts_with(folder, "dosrt/") && folder != "dosrt/"; }

// Where in the table the row of folder stands, or -1.
int position(const std::vector<Row>& rows, const std::string& folder) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].folder == folder) return int(i);
  return -1;
}

// The allowance of row that covers an include of target, or null.
const std::string* allowance_for(const Row& row, const std::string& target) {
  const std::string* best = nullptr;
  for (const std::string& a : row.allowed)
    if (is_folder(a) ? starts_with(target, a) : target == a)
      if (!best || a.size() > best->size()) best = &a;
  return best;
}

}  // namespace

std::vector<Row> parse_table(const std::string& markdown, std::string* error) {
  std::vector<Row> rows;
  std::stringstream in(markdown);
  std::string line;
  int folder_column = -1, include_column = -1;
  bool in_table = false;
  while (std::getline(in, line)) {
    const std::vector<std::string> c = cells(line);
    if (c.empty()) {
      if (in_table) break;
      continue;
    }
    if (!in_table) {
      auto folder = std::find(c.begin(), c.end(), "folder");
      auto include = std::find(c.begin(), c.end(), "may include");
      if (folder == c.end() || include == c.end()) continue;
      folder_column = int(folder - c.begin());
      include_column = int(include - c.begin());
      in_table = true;
      continue;
    }
    if (c[0].find_first_not_of("-: ") == std::string::npos) continue;  // the separator line
    if (int(c.size()) <= std::max(folder_column, include_column)) {
      *error = "a row with too few cells: " + line;
      return {};
    }
    const std::vector<std::string> folders = backticked(c[size_t(folder_column)]);
    if (folders.empty()) {
      *error = "a row names no folder: " + line;
      return {};
    }
    Row row;
    row.allowed = backticked(c[size_t(include_column)]);
    row.anything = row.allowed.empty() && c[size_t(include_column)].find("anything") != std::string::npos;
    for (const std::string& f : folders) {
      if (!is_folder(f)) {
        *error = "a folder cell entry that is no folder (ends in /): " + f;
        return {};
      }
      row.folder = f;
      rows.push_back(row);
    }
  }
  if (rows.empty()) *error = "no table with the columns \"folder\" and \"may include\"";
  return rows;
}

std::vector<std::string> quoted_includes(const std::string& source) {
  std::vector<std::string> out;
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::stringstream in(source);
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_search(line, m, include)) out.push_back(m[1]);
  return out;
}

Tree read_tree(const std::string& root) {
  namespace fs = std::filesystem;
  Tree tree;
  static const std::set<std::string> kSources = {".h", ".hpp", ".c", ".cc", ".cpp"};
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
       it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    if (it->is_directory()) {
      if (p.filename().string().starts_with(".") || fs::exists(p / "CMakeCache.txt")) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !kSources.count(p.extension().string())) continue;
    const std::string file = fs::relative(p, root).generic_string();
    tree.files.push_back(file);
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& target : quoted_includes(text.str())) tree.includes.push_back({file, target});
  }
  std::sort(tree.files.begin(), tree.files.end());
  tree.exists = [root](const std::string& path) { return fs::exists(fs::path(root) / path); };
  return tree;
}

std::vector<std::string> check(const std::vector<Row>& rows, const Tree& tree) {
  std::vector<std::string> faults;
  for (const std::string& file : tree.files)
    if (!row_of(rows, file)) faults.push_back(file + ": its folder has no row in the table");
  std::set<std::pair<std::string, std::string>> used;  // (row folder, allowance)
  for (const Include& inc : tree.includes) {
    const Row* own = row_of(rows, inc.file);
    if (!own || own->anything) continue;
    const Row* target = row_of(rows, inc.target);
    if (target == own) continue;
    const std::string* allowance = allowance_for(*own, inc.target);
    if (!allowance) {
      faults.push_back(inc.file + ": #include \"" + inc.target + "\" is not allowed for " + own->folder);
      continue;
    }
    used.insert({own->folder, *allowance});
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (!tree.exists(row.folder)) faults.push_back("stale row: " + row.folder + " is not in the tree");
    for (const std::string& a : row.allowed) {
      const std::string allows = row.folder + " allows " + a;
      if (!tree.exists(a))
        faults.push_back("stale row: " + allows + ", which is not in the tree");
      else if (!used.count({row.folder, a}))
        faults.push_back("stale row: " + allows + ", which it does not include");
      const Row* layer = row_of(rows, a);
      if (is_dosrt_layer(row.folder) && layer && is_dosrt_layer(layer->folder) &&
          position(rows, layer->folder) > int(i))
        faults.push_back(allows + " of a layer above it");
    }
  }
  return faults;
}

}  // namespace include_map
