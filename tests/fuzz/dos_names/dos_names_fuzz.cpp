// Any bytes as a DOS name, a search pattern, a path and console text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dosrt/dos/file_names.h"
#include "dosrt/host/convert.h"
#include "dosrt/host/paths.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // A name DOS can hold matches itself and "*.*".
  if (dosrt::dos::is_dos_name(text)) {
    dosrt::dos::FcbName name = dosrt::dos::fcb_name(text);
    check(dosrt::dos::fcb_matches(dosrt::dos::fcb_pattern(text), name));
    check(dosrt::dos::fcb_matches(dosrt::dos::fcb_pattern("*.*"), name));
  }
  dosrt::dos::fcb_pattern(text);

  // Components are never empty, never ".", and hold no separator outside a
  // double-byte character.
  dosrt::host::DosPath path;
  if (dosrt::host::split_dos_path(text, &path) == 0) {
    for (const std::string& c : path.components) {
      check(!c.empty() && c != ".");
      for (size_t i = 0; i < c.size(); ++i) {
        auto b = static_cast<unsigned char>(c[i]);
        if (b >= 0x81 && (b <= 0x9F || (b >= 0xE0 && b <= 0xFC))) {
          ++i;
          continue;
        }
        check(b != '\\' && b != '/');
      }
    }
  }

  // Console text always converts; a complete prefix ends on a character.
  dosrt::host::cp932_to_utf8_lenient(text);
  check(dosrt::host::complete_prefix(text) <= size);
  check(size - dosrt::host::complete_prefix(text) <= 1);
  std::string out;
  dosrt::host::utf8_to_cp932(text, &out);
  return 0;
}
