#include "dosrt/host/convert.h"

#include <iconv.h>

#include <cerrno>

#include "dosrt/host/codepage.h"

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

// ASCII is the same in CP932 and in UTF-8: such a text needs no converter,
// and a run that converts nothing else never loads one.
bool is_ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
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
  if (is_ascii(utf8)) {
    out->assign(utf8);
    return true;
  }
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
    size_t width = is_sjis_lead(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
    if (i + width > cp932.size()) break;
    i += width;
  }
  return i;
}

}  // namespace dosrt::host
