#include "dosrt/host/convert.h"

#include <iconv.h>

#include <cerrno>

#include "dosrt/base/characters.h"
#include "dosrt/host/codepage.h"
#include "dosrt/host/cp932_table.h"

namespace dosrt::host {

namespace {

// One conversion descriptor per direction, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as possible; *in_left tells how much input is left when
  // a sequence cannot be converted (errno then says why).
  bool run(std::string_view in, std::string* out, size_t* in_left) {
    out->clear();
    *in_left = in.size();
    if (!ok()) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char chunk[1024];
    while (src_left > 0) {
      char* dst = chunk;
      size_t dst_left = sizeof chunk;
      size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out->append(chunk, size_t(dst - chunk));
      if (r == size_t(-1) && errno != E2BIG) {
        *in_left = src_left;
        return false;
      }
    }
    *in_left = 0;
    return true;
  }

 private:
  iconv_t cd_;
};

// ASCII is the same in CP932 and in UTF-8.
bool is_ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The character of the well-formed UTF-8 sequence at text[*at] of one to
// three bytes, moving *at past it; false for anything else.
bool next_character(std::string_view text, size_t* at, uint32_t* c) {
  auto byte = [&](size_t i) { return *at + i < text.size() ? static_cast<unsigned char>(text[*at + i]) : 0u; };
  auto trail = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  const unsigned b0 = byte(0);
  if (b0 < 0x80) {
    *c = b0;
    *at += 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF && trail(1)) {
    *c = ((b0 & 0x1F) << 6) | (byte(1) & 0x3F);
    *at += 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF && trail(1) && trail(2)) {
    *c = ((b0 & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    if (*c < 0x800 || (*c >= 0xD800 && *c <= 0xDFFF)) return false;  // overlong, surrogate
    *at += 3;
  } else {
    return false;
  }
  return true;
}

// A text whose characters the built-in table holds (every message text)
// needs no converter, so a run that converts nothing else never loads one.
// False, with out unspecified, for anything the table cannot answer.
bool table_to_cp932(std::string_view utf8, std::string* out) {
  out->clear();
  for (size_t at = 0; at < utf8.size();) {
    uint32_t c = 0;
    if (!next_character(utf8, &at, &c)) return false;
    char bytes[2];
    const size_t n = c < 0x80 ? (bytes[0] = char(c), 1) : cp932_of(c, bytes);
    if (n == 0) return false;
    out->append(bytes, n);
  }
  return true;
}

Converter& to_cp932() {
  static Converter c("CP932", "UTF-8");
  return c;
}

Converter& from_cp932() {
  static Converter c("UTF-8", "CP932");
  return c;
}

}  // namespace

bool utf8_to_cp932(std::string_view utf8, std::string* out) {
  if (table_to_cp932(utf8, out)) return true;
  size_t left;
  return to_cp932().run(utf8, out, &left);
}

bool cp932_to_utf8(std::string_view cp932, std::string* out) {
  if (is_ascii(cp932)) {
    out->assign(cp932);
    return true;
  }
  size_t left;
  return from_cp932().run(cp932, out, &left);
}

std::string cp932_to_utf8_lenient(std::string_view cp932) {
  if (is_ascii(cp932)) return std::string(cp932);
  std::string result, part;
  while (!cp932.empty()) {
    size_t left;
    bool whole = from_cp932().run(cp932, &part, &left);
    result += part;
    if (whole) break;
    // Skip the one byte that starts the bad sequence and go on after it.
    result += "\xEF\xBF\xBD";
    cp932.remove_prefix(cp932.size() - left + 1);
  }
  return result;
}

size_t complete_prefix(std::string_view cp932) {
  size_t i = 0;
  while (i < cp932.size()) {
    size_t width = base::is_sjis_lead(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
    if (i + width > cp932.size()) break;
    i += width;
  }
  return i;
}

}  // namespace dosrt::host
