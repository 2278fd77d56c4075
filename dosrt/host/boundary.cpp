#include "dosrt/host/boundary.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "dosrt/base/characters.h"
#include "dosrt/host/codepage.h"
#include "dosrt/host/faults.h"
#include "dosrt/host/host_env.h"

namespace dosrt::host {

namespace {

enum class Mode { kUnknown, kUtf8, kCp932 };
Mode g_mode = Mode::kUnknown;

// Code page 932 when the locale's character set (after "." and before "@")
// is Shift_JIS or CP932, spelt in any case, with or without "-" and "_".
// Every other locale counts as UTF-8, the C and POSIX locales and no locale
// at all included, as current language runtimes read them.
bool locale_is_cp932() {
  const char* locale = host_setting("LC_ALL");
  if (!locale) locale = host_setting("LC_CTYPE");
  if (!locale) locale = host_setting("LANG");
  if (!locale) return false;
  std::string_view name(locale);
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string charset;
  for (char c : name.substr(dot + 1, name.find('@', dot) - dot - 1))
    if (c != '-' && c != '_') charset.push_back(base::ascii_upper(c));
  return charset == "SHIFTJIS" || charset == "SJIS" || charset == "CP932";
}

Mode detect_mode() {
  if (const char* chosen = host_setting("DOSRT_CODEPAGE")) {
    if (base::ascii_equal_ignoring_case(chosen, "utf-8") || base::ascii_equal_ignoring_case(chosen, "utf8"))
      return Mode::kUtf8;
    if (base::ascii_equal_ignoring_case(chosen, "932") || base::ascii_equal_ignoring_case(chosen, "cp932"))
      return Mode::kCp932;
    std::fprintf(stderr, "dosrt: DOSRT_CODEPAGE=%s is neither utf-8 nor 932; following the locale\n", chosen);
  }
  return locale_is_cp932() ? Mode::kCp932 : Mode::kUtf8;
}

}  // namespace

void init_boundary() {
  g_mode = detect_mode();
  load_faults();
}

bool host_is_utf8() {
  if (g_mode == Mode::kUnknown) g_mode = detect_mode();
  return g_mode == Mode::kUtf8;
}

}  // namespace dosrt::host
