// What dosrt inspect found in a file: its kind, its header fields, its
// entries, and where it stops fitting its format.  A report is filled by the
// probes (inspect_probes.h) and printed by one of two renderers.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dosrt::tool {

// One named value: a number or a text (text bytes as the file holds them).
struct Field {
  std::string name;
  std::variant<int64_t, std::string> value;
};
using Fields = std::vector<Field>;

struct Report {
  explicit Report(std::string file) : path(std::move(file)) {}

  std::string path;          // as given on the command line
  std::string kind;          // "sound-library", ..., "unknown"
  Fields header;             // the header's fields, in file order
  // The named lists of the file's parts ("entries"; "sections", "tracks").
  struct List {
    std::string name;
    std::vector<Fields> items;
  };
  std::vector<List> lists;
  bool damaged = false;
  int64_t damage_offset = 0;  // the first byte that does not fit
  std::string damage_reason;

  void add(const std::string& name, int64_t value) { header.push_back({name, value}); }
  void add(const std::string& name, const std::string& value) { header.push_back({name, value}); }
  // The list of that name, made empty at its first use.
  std::vector<Fields>& list(const std::string& name) {
    for (List& l : lists)
      if (l.name == name) return l.items;
    lists.push_back({name, {}});
    return lists.back().items;
  }
  void damage(int64_t offset, const std::string& reason) {
    damaged = true;
    damage_offset = offset;
    damage_reason = reason;
  }
};

// The report as readable lines, and as one JSON document.
std::string render_text(const Report& report);
std::string render_json(const Report& report);

}  // namespace dosrt::tool
