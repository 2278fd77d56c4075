#include <cstdio>
#include <string>

#include "dosrt/machine/image.h"
#include "dosrt/machine/mcb.h"
#include "dosrt/tool/commands.h"

namespace dosrt::tool {

namespace {

// The bytes of a control block's name, with anything unprintable as ".".
std::string printable_name(machine::Mcb m) {
  std::string name = m.name();
  for (char& c : name)
    if (uint8_t(c) < 0x20 || uint8_t(c) > 0x7E) c = '.';
  return name;
}

// "free", the name of the owning block when it has one, else the owner's segment.
std::string owner_text(machine::Mcb m) {
  if (m.is_free()) return "free";
  machine::Mcb owner{0};
  if (machine::find_block(m.owner(), &owner) && !owner.name().empty()) return printable_name(owner);
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", m.owner());
  return hex;
}

void print_row(machine::Mcb m) {
  std::string line(64, '\0');
  int n = std::snprintf(line.data(), line.size(), "%04X  %9u  %-8s  %s", m.block(), m.size() * 16u,
                        owner_text(m).c_str(), printable_name(m).c_str());
  line.resize(size_t(n));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::printf("%s\n", line.c_str());
}

}  // namespace

// Lists the memory control chain of the persistent machine, one block a line.
int cmd_mem(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: dosrt mem\n");
    return 2;
  }
  machine::load_persistent_machine(machine::ImageLock::kShared);
  std::printf("Block     Bytes  Owner     Name\n");
  unsigned free_bytes = 0, free_blocks = 0, largest = 0;
  machine::walk_chain([&](machine::Mcb m) {
    print_row(m);
    if (m.is_free()) {
      free_bytes += m.size() * 16u;
      ++free_blocks;
      if (m.size() * 16u > largest) largest = m.size() * 16u;
    }
    return true;
  });
  std::printf("Free: %u bytes in %u block%s, largest %u bytes\n", free_bytes, free_blocks, free_blocks == 1 ? "" : "s",
              largest);
  return 0;
}

}  // namespace dosrt::tool
