#include "dosrt/bios/bios.h"

#include "dosrt/bios/services.h"
#include "dosrt/machine/bios_rom.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/trace.h"

namespace dosrt::bios {

namespace {

struct Vector {
  uint8_t n;
  machine::HostService service;
};

constexpr Vector kVectors[] = {
    {0x00, int00_divide_error},  {0x05, int05_print_screen},    {0x06, int06_invalid_opcode},
    {0x10, int10_video},         {0x11, int11_equipment},       {0x12, int12_memory_size},
    {0x13, int13_disk},          {0x14, int14_serial},          {0x15, int15_system},
    {0x16, int16_keyboard},      {0x17, int17_printer},         {0x18, int18_no_rom_basic},
    {0x19, int19_restart},       {0x1A, int1a_time_of_day},     {0x29, int29_fast_output},
    {0x2F, int2f_multiplex},     {0x33, int33_mouse},           {0x67, int67_expanded_memory},
};
static_assert(std::size(kVectors) == std::size(machine::bios_rom::kServedVectors));

}  // namespace

void dispatch(uint8_t vector, std::span<const Function> functions, base::Regs& regs, void (*refuse)(base::Regs&),
              const char* refused) {
  const uint8_t ah = regs.ah();
  for (const Function& f : functions) {
    if (f.ah != ah) continue;
    machine::trace("int %02Xh AH=%02Xh %s", vector, ah, f.what);
    f.run(regs);
    return;
  }
  machine::trace("int %02Xh AH=%02Xh (not supported: %s)", vector, ah, refused);
  if (refuse) refuse(regs);
}

void register_bios_services() {
  for (const Vector& v : kVectors) machine::set_host_service(machine::bios_rom::trap(v.n), v.service);
  machine::set_host_service(machine::kTrapBiosRestart, restart_address);
}

}  // namespace dosrt::bios
