#include "dosrt/dos/process.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "dosrt/base/characters.h"
#include "dosrt/base/fatal.h"
#include "dosrt/base/memory.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/psp.h"
#include "dosrt/machine/dos_tables.h"
#include "dosrt/machine/layout.h"
#include "dosrt/machine/mcb.h"

namespace dosrt::dos {

namespace {

void set_current_psp(uint16_t psp) {
  const machine::layout::RuntimeVars vars;
  vars.set_current_psp(psp);
  vars.set_dta(psp ? Psp{psp}.tail_area() : base::kNullPtr);
}

// The environment block's bytes: the strings, an empty one, then the word 1
// and the program's path.  Strings that would pass the DOS limit are left out.
std::string environment_bytes(const std::string& program, const std::vector<std::string>& env) {
  std::string tail = std::string("\0\1\0", 3) + program + '\0';
  std::string block;
  for (const std::string& var : env) {
    if (var.empty() || var.find('\0') != std::string::npos) continue;
    if (block.size() + var.size() + 1 + tail.size() > kEnvironmentMax) {
      std::fprintf(stderr, "dosrt: environment variable left out, the environment is full: %.40s\n", var.c_str());
      continue;
    }
    block += var;
    block += '\0';
  }
  return block + tail;
}

// args[1..] joined as DOS passes them: each after a blank, cut so that the
// tail and its CR fit and no double-byte character is split.
std::string command_tail(const std::vector<std::string>& args) {
  std::string tail;
  for (size_t i = 1; i < args.size(); ++i) tail += " " + args[i];
  size_t keep = 0;
  while (keep < tail.size()) {
    size_t width = base::sjis_char_length(tail.data(), keep, tail.size());
    if (keep + width > psp::kTailMax) break;
    keep += width;
  }
  return tail.substr(0, keep);
}

// Takes a block from low memory for the process being started.
uint16_t allocate_low(uint16_t paragraphs) {
  uint16_t strategy = get_strategy();
  set_strategy(kFirstFit);
  uint16_t seg = 0;
  Error e = allocate(paragraphs, &seg, nullptr);
  set_strategy(strategy);
  return e == kOk ? seg : 0;
}

}  // namespace

uint16_t current_psp() { return machine::layout::RuntimeVars{}.current_psp(); }

base::FarPtr current_dta() { return machine::layout::RuntimeVars{}.dta(); }

void set_dta(base::FarPtr dta) { machine::layout::RuntimeVars{}.set_dta(dta); }

const char* get_env(const char* name) {
  static std::map<std::string, std::string> values;  // stable storage for the results
  uint16_t psp = current_psp();
  if (!psp || !name) return nullptr;
  uint16_t env = Psp{psp}.environment();
  size_t name_length = std::strlen(name);
  uint16_t off = 0;
  while (off < kEnvironmentMax) {
    std::string var = base::memory().read_string(base::FarPtr{off, env}, kEnvironmentMax - off);
    if (var.empty()) break;
    if (var.size() > name_length && var[name_length] == '=' && var.compare(0, name_length, name) == 0)
      return (values[name] = var.substr(name_length + 1)).c_str();
    off = uint16_t(off + var.size() + 1);
  }
  return nullptr;
}

uint16_t create_process(const char* name, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  machine::write_dos_tables();
  std::string program = args.empty() ? std::string(name) : args[0];
  std::string env_block = environment_bytes(program, env);
  uint16_t env_seg = allocate_low(uint16_t((env_block.size() + 15) / 16));
  if (!env_seg) return 0;
  uint16_t seg = allocate_low(kProgramBlockParagraphs);
  if (!seg) {
    free_block(env_seg);
    machine::merge_free_blocks();
    return 0;
  }
  base::memory().write(base::FarPtr{0, env_seg}, env_block.data(), env_block.size());
  machine::Mcb{uint16_t(env_seg - 1)}.set_owner(seg);
  machine::Mcb own{uint16_t(seg - 1)};
  own.set_owner(seg);
  own.set_name(name);
  Psp{seg}.init(uint16_t(seg + kProgramBlockParagraphs), env_seg, current_psp(), command_tail(args));
  set_current_psp(seg);
  return seg;
}

void end_process(uint16_t psp) {
  if (!psp) return;
  uint16_t where = 0;
  machine::ChainFault fault = machine::check_chain(&where);
  if (fault != machine::ChainFault::kOk) base::fatal(machine::describe_chain_fault(fault, where));
  uint16_t parent = Psp{psp}.parent();
  machine::walk_chain([&](machine::Mcb m) {
    if (m.owner() == psp) {
      m.set_owner(machine::mcb::kFree);
      m.set_name("");
    }
    return true;
  });
  machine::merge_free_blocks();
  if (current_psp() == psp) set_current_psp(parent);
}

}  // namespace dosrt::dos
