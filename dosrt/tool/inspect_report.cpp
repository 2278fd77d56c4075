#include "dosrt/tool/inspect_report.h"

#include <cstdio>

namespace dosrt::tool {

namespace {

std::string number(int64_t v) { return std::to_string(v); }

std::string text_value(const Field& f) {
  if (const int64_t* n = std::get_if<int64_t>(&f.value)) return number(*n);
  return std::get<std::string>(f.value);
}

std::string text_fields(const Fields& fields) {
  std::string out;
  for (const Field& f : fields) out += (out.empty() ? "" : " ") + f.name + "=" + text_value(f);
  return out;
}

// A JSON string: quotes, backslashes and control bytes escaped; other bytes
// go out as the file holds them.
std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string json_value(const Field& f) {
  if (const int64_t* n = std::get_if<int64_t>(&f.value)) return number(*n);
  return json_string(std::get<std::string>(f.value));
}

std::string json_object(const Fields& fields) {
  std::string out = "{";
  for (size_t i = 0; i < fields.size(); ++i)
    out += (i ? ", " : "") + json_string(fields[i].name) + ": " + json_value(fields[i]);
  return out + "}";
}

}  // namespace

std::string render_text(const Report& r) {
  std::string out = r.path + ": " + r.kind + "\n";
  for (const Field& f : r.header) out += "  " + f.name + ": " + text_value(f) + "\n";
  for (const Report::List& l : r.lists) {
    out += "  " + l.name + ": " + number(int64_t(l.items.size())) + "\n";
    for (size_t i = 0; i < l.items.size(); ++i)
      out += "    " + number(int64_t(i + 1)) + ": " + text_fields(l.items[i]) + "\n";
  }
  if (r.damaged) out += "  damaged at byte " + number(r.damage_offset) + ": " + r.damage_reason + "\n";
  return out;
}

std::string render_json(const Report& r) {
  std::string out = "{\"file\": " + json_string(r.path) + ", \"kind\": " + json_string(r.kind) +
                    ", \"header\": " + json_object(r.header);
  for (const Report::List& l : r.lists) {
    out += ", " + json_string(l.name) + ": [";
    for (size_t i = 0; i < l.items.size(); ++i) out += (i ? ", " : "") + json_object(l.items[i]);
    out += "]";
  }
  out += ", \"damage\": ";
  if (r.damaged)
    out += "{\"offset\": " + number(r.damage_offset) + ", \"reason\": " + json_string(r.damage_reason) + "}";
  else
    out += "null";
  return out + "}\n";
}

}  // namespace dosrt::tool
