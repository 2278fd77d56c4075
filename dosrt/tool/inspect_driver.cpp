// Driver modules: the file laid out in memory as the loader lays it out (its
// first byte at offset 100h of a block), read through the module header's
// view and judged by the loader's own check.
#include <cstdio>
#include <string>
#include <vector>

#include "common/block_alloc.h"
#include "dosrt/base/memory.h"
#include "dosrt/base/module_header.h"
#include "dosrt/tool/inspect_probes.h"
#include "drvload/module_check.h"

namespace dosrt::tool {

namespace {

namespace mh = base::module_header;

constexpr int64_t kLargestModule = 65519 - mh::kImage;

const char* type_name(uint16_t type) {
  switch (type) {
    case base::kSoundDriver: return "sound";
    case base::kTimerDriver: return "timer";
    case base::kOtherDriver: return "other";
  }
  return nullptr;
}

// The "$"-ended title at offset, up to the end of the image, without the
// line end it closes with.
std::string title_at(uint16_t seg, unsigned offset, unsigned end) {
  std::string title;
  for (unsigned at = offset; at < end && title.size() < 255; ++at) {
    char c = char(base::memory().read8(seg, uint16_t(at)));
    if (c == '$') break;
    title += c;
  }
  while (!title.empty() && (title.back() == '\r' || title.back() == '\n')) title.pop_back();
  return title;
}

std::string hex4(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", v);
  return text;
}

// Whether the bytes at the header's place look like a driver's: a type the
// kernel knows and an ID of printable characters ended by a NUL.
bool looks_like_module(const base::ModuleHeader& h, int64_t length) {
  if (length < int64_t(mh::kId + mh::kIdSize) - mh::kImage || type_name(h.type()) == nullptr) return false;
  char id[mh::kIdSize + 1];
  h.id(id);
  if (id[0] == '\0' || std::char_traits<char>::length(id) == mh::kIdSize) return false;
  for (const char* p = id; *p; ++p)
    if (uint8_t(*p) < 0x20 || uint8_t(*p) > 0x7E) return false;
  return true;
}

}  // namespace

bool probe_driver(RecordStream& in, Report* r) {
  int64_t length = in.length();
  if (length <= 0 || length > kLargestModule) return false;
  base::FarPtr block = block_alloc(uint16_t(mh::kImage + length));
  if (block.is_null()) return false;
  const base::ModuleHeader h{block.seg};
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  bool read = in.bytes(bytes.data(), bytes.size());
  if (read) base::memory().write({uint16_t(block.off + mh::kImage), block.seg}, bytes.data(), bytes.size());
  bool module = read && looks_like_module(h, length);
  if (module) {
    char id[mh::kIdSize + 1];
    h.id(id);
    r->kind = "driver-module";
    r->add("id", std::string(id));
    r->add("type", std::string(type_name(h.type())));
    r->add("version", std::to_string(h.major()) + "." + (h.minor() < 10 ? "0" : "") + std::to_string(h.minor()));
    r->add("channels", h.channels());
    r->add("init_entry", hex4(h.init_entry()));
    r->add("title_offset", hex4(h.title()));
    char why[160];
    unsigned where = 0;
    const unsigned end = mh::kImage + unsigned(length);
    if (drvload::check_module_image(h, uint16_t(length), why, sizeof why, &where) == 0)
      r->add("title", title_at(h.seg, h.title(), end));
    else
      r->damage(int64_t(where) - mh::kImage, why);
  }
  block_free(block);
  return module;
}

}  // namespace dosrt::tool
