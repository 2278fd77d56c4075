#include "dosrt/dos/fcb_parse.h"

#include <cstring>

#include "dosrt/base/characters.h"
#include "dosrt/dos/country.h"
#include "dosrt/machine/dos_tables.h"

namespace dosrt::dos {

namespace {

constexpr size_t kNameAt = 1, kNameSize = 8, kExtensionAt = 9, kExtensionSize = 3;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_separator(char c) { return c != '\0' && std::strchr(":.;,=+", c) != nullptr; }

// What ends a name: a control byte, a blank, and the characters DOS keeps
// out of names.
bool is_terminator(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || std::strchr(".\"/\\[]:|<>+=;,", c) != nullptr;
}

class Scanner {
 public:
  Scanner(std::string_view text, uint16_t code_page) : text_(text), code_page_(code_page) {}

  char peek(size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
  void skip(size_t n = 1) { at_ += n; }
  size_t used() const { return at_; }
  void skip_blanks() {
    while (is_blank(peek())) skip();
  }

  // One field of `size` bytes at fields[from]: true when the text held any
  // character for it; *wild when one was "*" or "?".
  bool field(FcbFields* fields, size_t from, size_t size, bool* wild) {
    size_t put = 0;
    bool any = false, star = false;
    while (!is_terminator(peek())) {
      any = true;
      const size_t n =
          code_page_ == machine::kSystemCodePage ? base::sjis_char_length(text_.data(), at_, text_.size()) : 1;
      const char c = peek();
      if (c == '*') star = *wild = true;
      if (c == '?') *wild = true;
      if (!star && put + n <= size) {
        for (size_t i = 0; i < n; ++i) (*fields)[from + put + i] = letter(i == 0 && n == 1, peek(i));
        put += n;
      }
      skip(n);
    }
    if (!any) return false;
    for (; put < size; ++put) (*fields)[from + put] = star ? '?' : ' ';
    return true;
  }

 private:
  uint8_t letter(bool single, char c) const {
    const auto u = static_cast<unsigned char>(c);
    if (!single) return u;
    return u < 0x80 ? uint8_t(base::ascii_upper(c)) : upper_case(code_page_, u);
  }

  std::string_view text_;
  uint16_t code_page_;
  size_t at_ = 0;
};

void blank(FcbFields* fields, size_t from, size_t size) {
  for (size_t i = 0; i < size; ++i) (*fields)[from + i] = ' ';
}

}  // namespace

ParseResult parse_fcb_name(std::string_view text, uint8_t options, uint16_t code_page,
                           bool (*valid_drive)(uint8_t drive), FcbFields* fields, size_t* used) {
  Scanner s(text, code_page);
  s.skip_blanks();
  if ((options & kSkipSeparator) && is_separator(s.peek())) {
    s.skip();
    s.skip_blanks();
  }
  bool bad_drive = false, wild = false;
  const char letter = base::ascii_upper(s.peek());
  if (letter >= 'A' && letter <= 'Z' && s.peek(1) == ':') {
    (*fields)[0] = uint8_t(letter - 'A' + 1);
    bad_drive = !valid_drive((*fields)[0]);
    s.skip(2);
  } else if (!(options & kKeepDrive)) {
    (*fields)[0] = 0;
  }
  if (!s.field(fields, kNameAt, kNameSize, &wild) && !(options & kKeepName)) blank(fields, kNameAt, kNameSize);
  if (s.peek() == '.') {
    s.skip();
    if (!s.field(fields, kExtensionAt, kExtensionSize, &wild)) blank(fields, kExtensionAt, kExtensionSize);
  } else if (!(options & kKeepExtension)) {
    blank(fields, kExtensionAt, kExtensionSize);
  }
  *used = s.used();
  if (bad_drive) return kParsedBadDrive;
  return wild ? kParsedWildcards : kParsedPlain;
}

}  // namespace dosrt::dos
