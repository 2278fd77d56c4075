#include "dosrt/dos/file_names.h"

#include <cstring>

#include "dosrt/base/characters.h"

namespace dosrt::dos {

namespace {

bool forbidden(unsigned char c) { return c < 0x20 || c == 0x7F || std::strchr(" \"*+,./:;<=>?[\\]|", c) != nullptr; }

// One part of a name (name or extension): at most max bytes, only bytes DOS
// allows, double-byte characters whole.
bool valid_part(std::string_view part, size_t max) {
  if (part.empty() || part.size() > max) return false;
  for (size_t i = 0; i < part.size(); ++i) {
    auto c = static_cast<unsigned char>(part[i]);
    if (base::is_sjis_lead(c)) {
      if (base::sjis_char_length(part.data(), i, part.size()) != 2) return false;  // cut in two, or no second byte
      ++i;
    } else if (forbidden(c)) {
      return false;
    }
  }
  return true;
}

// Fills width bytes of out from part: letters upper-cased, double-byte
// characters copied whole (one that would not fit ends the part), "*" as "?"
// to the end, blanks after.
void fill_part(std::string_view part, unsigned char* out, size_t width, bool wildcards) {
  size_t n = 0;
  for (size_t i = 0; i < part.size() && n < width; ++i) {
    auto c = static_cast<unsigned char>(part[i]);
    if (wildcards && c == '*') {
      while (n < width) out[n++] = '?';
      break;
    }
    if (base::sjis_char_length(part.data(), i, part.size()) == 2) {
      if (n + 2 > width) break;
      out[n++] = c;
      out[n++] = static_cast<unsigned char>(part[++i]);
      continue;
    }
    out[n++] = static_cast<unsigned char>(base::ascii_upper(char(c)));
  }
  while (n < width) out[n++] = ' ';
}

FcbName fcb_form(std::string_view text, bool wildcards) {
  FcbName fcb;
  size_t dot = text.find('.');
  std::string_view name = text.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  ext = ext.substr(0, ext.find('.'));
  fill_part(name, fcb.data(), 8, wildcards);
  fill_part(ext, fcb.data() + 8, 3, wildcards);
  return fcb;
}

}  // namespace

bool is_dos_name(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return valid_part(name, 8);
  return valid_part(name.substr(0, dot), 8) && valid_part(name.substr(dot + 1), 3);
}

FcbName fcb_pattern(std::string_view pattern) { return fcb_form(pattern, true); }
FcbName fcb_name(std::string_view name) { return fcb_form(name, false); }

bool fcb_matches(const FcbName& pattern, const FcbName& name) {
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

std::string upper_case_name(std::string_view name) {
  std::string upper(name);
  for (size_t i = 0; i < upper.size(); i += base::sjis_char_length(upper.data(), i, upper.size()))
    upper[i] = base::ascii_upper(upper[i]);
  return upper;
}

}  // namespace dosrt::dos
