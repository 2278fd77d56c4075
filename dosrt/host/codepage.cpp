#include "dosrt/host/codepage.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "dosrt/base/fatal.h"
#include "dosrt/host/convert.h"

namespace dosrt::host {

const char* cp932(const char* utf8) {
  // Keyed by the text, so each literal is converted once however often it is
  // asked for; the strings never move, so the pointers stay valid.
  static auto* cache = new std::unordered_map<std::string, std::unique_ptr<std::string>>();
  auto [it, added] = cache->try_emplace(utf8);
  if (added) {
    auto converted = std::make_unique<std::string>();
    if (!host::utf8_to_cp932(utf8, converted.get()))
      base::fatal(std::string("message text cannot be written in code page 932: ") + utf8);
    it->second = std::move(converted);
  }
  return it->second->c_str();
}

}  // namespace dosrt::host
