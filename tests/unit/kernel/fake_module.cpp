#include "tests/unit/kernel/fake_module.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dosrt/base/memory.h"
#include "dosrt/base/module_header.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/machine/mcb.h"
#include "kernel/qorvzn99.h"

namespace kernel_test {

namespace module = dosrt::base::module_header;

uint16_t place_module(const FakeModule& m) {
  namespace dos = dosrt::dos;
  uint16_t seg = 0, largest = 0;
  if (dos::allocate(0x14, &seg, &largest) != dos::kOk) return 0;
  dosrt::base::Memory& mem = dosrt::base::memory();
  mem.fill({0, seg}, 0, 0x140);
  mem.write16(seg, module::kType, m.type);
  mem.write({module::kId, seg}, m.id.data(), std::min<size_t>(m.id.size(), module::kIdSize));
  // As in a real module, the header goes on behind the ID field: the init
  // entry offset follows it directly.
  mem.write16(seg, module::kId + module::kIdSize, 0x0140);
  mem.write8(seg, module::kMinor, m.minor);
  mem.write8(seg, module::kMajor, m.major);
  mem.write8(seg, module::kChannels, m.channels);
  dosrt::machine::Mcb{uint16_t(seg - 1)}.set_owner(seg);
  return seg;
}

int register_module(const FakeModule& m, uint16_t* segment) {
  uint16_t seg = place_module(m);
  if (segment) *segment = seg;
  return seg ? qorvzn99::kernel_register_driver(seg) : -1;
}

bool parse_module(const std::string& text, FakeModule* out) {
  std::vector<std::string> fields;
  std::string rest = text;
  for (int i = 0; i < 4; ++i) {
    size_t colon = rest.rfind(':');
    if (colon == std::string::npos) return false;
    fields.insert(fields.begin(), rest.substr(colon + 1));
    rest.resize(colon);
  }
  for (const std::string& f : fields)
    if (f.empty()) return false;
  out->id = rest;
  out->type = uint16_t(std::strtoul(fields[0].c_str(), nullptr, 16));
  out->major = uint8_t(std::atoi(fields[1].c_str()));
  out->minor = uint8_t(std::atoi(fields[2].c_str()));
  out->channels = uint8_t(std::atoi(fields[3].c_str()));
  return true;
}

}  // namespace kernel_test
