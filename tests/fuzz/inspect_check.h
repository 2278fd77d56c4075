// What the readers' fuzz targets ask of dosrt inspect on every input they
// try, through the same format modules: the probes end and name a kind;
// every entry, and the byte named as damaged, lie inside the file; an entry
// listed whole has its data inside the file; the text ends its last line and
// the JSON document is one line whose strings, objects and arrays all close.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "dosrt/dos/streams.h"
#include "dosrt/tool/inspect_probes.h"
#include "dosrt/tool/inspect_report.h"

namespace fuzz_inspect {

inline void require(bool ok) {
  if (!ok) __builtin_trap();
}

inline const int64_t* number(const dosrt::tool::Fields& fields, const char* name) {
  for (const dosrt::tool::Field& f : fields)
    if (f.name == name) return std::get_if<int64_t>(&f.value);
  return nullptr;
}

// One line; quotes pair up outside escapes; braces and brackets nest.
inline bool json_closes(const std::string& doc) {
  std::string open;
  bool in_string = false;
  for (size_t i = 0; i + 1 < doc.size(); ++i) {
    char c = doc[i];
    if (c == '\n') return false;
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
      else if (uint8_t(c) < 0x20)
        return false;
      continue;
    }
    if (c == '"')
      in_string = true;
    else if (c == '{' || c == '[')
      open += c;
    else if (c == '}' || c == ']') {
      if (open.empty() || open.back() != (c == '}' ? '{' : '[')) return false;
      open.pop_back();
    }
  }
  return !in_string && open.empty() && doc.size() > 1 && doc.back() == '\n' && doc.front() == '{';
}

inline void check_inspect(const char* dos_path, int64_t length) {
  dosrt::dos::File* f = dosrt::dos::file_open(dos_path, "rb");
  require(f != nullptr);
  dosrt::tool::Report report{dos_path};
  dosrt::tool::inspect_file(f, &report);
  dosrt::dos::file_close(f);
  require(!report.kind.empty());
  require(!report.damaged || (report.damage_offset >= 0 && report.damage_offset <= length));
  for (const dosrt::tool::Report::List& list : report.lists)
    for (const dosrt::tool::Fields& item : list.items) {
      const int64_t* offset = number(item, "offset");
      require(offset == nullptr || (*offset >= 0 && *offset <= length));
      const int64_t *data = number(item, "data_offset"), *size = number(item, "size");
      require(data == nullptr || size == nullptr || (*size >= 0 && *data + *size <= length));
    }
  std::string text = dosrt::tool::render_text(report);
  require(!text.empty() && text.back() == '\n');
  require(json_closes(dosrt::tool::render_json(report)));
}

}  // namespace fuzz_inspect
