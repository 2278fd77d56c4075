// Machine images: the header checked by the image format itself, then the
// memory it holds, looked at through the machine's own views (the memory
// control chain, the stand-in kernel's block) while it stands in for this
// run's memory for a moment.  Nothing of it is run or kept.
#include <cstdio>
#include <cstring>
#include <vector>

#include "dosrt/base/memory.h"
#include "dosrt/base/module_header.h"
#include "dosrt/machine/image_format.h"
#include "dosrt/machine/mcb.h"
#include "dosrt/standin/kernel_block.h"
#include "dosrt/standin/resident.h"
#include "dosrt/tool/inspect_probes.h"

namespace dosrt::tool {

namespace {

std::string hex4(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", v);
  return text;
}

std::string printable(std::string s) {
  for (char& c : s)
    if (uint8_t(c) < 0x20 || uint8_t(c) > 0x7E) c = '.';
  return s;
}

// Memory as the image holds it, its chain sound: the blocks and the
// kernel's slots.
void report_memory(Report* r) {
  std::vector<Fields>& blocks = r->list("blocks");
  machine::walk_chain([&](machine::Mcb m) {
    blocks.push_back({{"segment", hex4(m.block())},
                      {"bytes", int64_t(m.size()) * 16},
                      {"owner", m.is_free() ? std::string("free") : hex4(m.owner())},
                      {"name", printable(m.name())}});
    return true;
  });
  uint16_t kernel = dosrt::standin::resident_kernel_segment();
  r->add("kernel", kernel ? hex4(kernel) : std::string("none"));
  if (kernel == 0) return;
  std::vector<Fields>& slots = r->list("slots");
  const dosrt::standin::KernelBlock block{kernel};
  for (int slot = 0; slot < dosrt::standin::kDriverSlots; ++slot) {
    uint16_t seg = block.driver(slot);
    if (seg == 0) continue;
    char id[base::module_header::kIdSize + 1];
    base::ModuleHeader{seg}.id(id);
    slots.push_back({{"slot", int64_t(slot)}, {"segment", hex4(seg)}, {"id", printable(id)}});
  }
}

}  // namespace

bool probe_image(RecordStream& in, Report* r) {
  uint8_t head[machine::image_format::kHeaderSize];
  if (!in.bytes(head, sizeof head) ||
      std::memcmp(head, machine::image_format::kMagic, sizeof machine::image_format::kMagic) != 0)
    return false;
  r->kind = "machine-image";
  r->add("format_version", int64_t(get_le16(head + 8)));
  r->add("header_size", int64_t(get_le16(head + 10)));
  std::string fault = machine::image_format::header_fault(head);
  if (!fault.empty()) {
    r->damage(sizeof machine::image_format::kMagic, fault);
    return true;
  }
  if (in.length() != int64_t(machine::image_format::kFileSize)) {
    r->damage(std::min<int64_t>(in.length(), machine::image_format::kFileSize),
              "an image holds " + std::to_string(machine::image_format::kFileSize) + " bytes, this one " +
                  std::to_string(in.length()));
    return true;
  }
  static std::vector<uint8_t> image(base::kMemorySize), own(base::kMemorySize);
  if (!in.bytes(image.data(), image.size())) {
    r->damage(in.position(), "the file cannot be read past this byte");
    return true;
  }
  // The image's memory stands in for this run's while its views read it.
  std::memcpy(own.data(), base::memory().raw(), base::kMemorySize);
  std::memcpy(base::memory().raw(), image.data(), base::kMemorySize);
  uint16_t where = 0;
  machine::ChainFault chain = machine::check_chain(&where);
  std::string machine = machine::image_format::machine_fault();
  if (chain != machine::ChainFault::kOk)
    r->damage(machine::image_format::kHeaderSize + int64_t(where) * 16, machine::describe_chain_fault(chain, where));
  else if (!machine.empty())
    r->damage(machine::image_format::kHeaderSize, machine);
  else
    report_memory(r);
  std::memcpy(base::memory().raw(), own.data(), base::kMemorySize);
  return true;
}

}  // namespace dosrt::tool
