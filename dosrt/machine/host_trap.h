// Host traps: the bridge from guest code to native services.
//
// A host trap is the byte sequence 0F FF <number lo> <number hi>.  On the
// 80186, 0F is an undefined opcode, so no real program uses this form.  A stub
// is a host trap followed by IRET; a vector that points at a stub is served by
// the native function registered under the stub's number.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/base/regs.h"

namespace dosrt::machine {

// Fixed trap numbers.  They are stored in persisted images, so they never change.
enum HostTrapNumber : uint16_t {
  kTrapReturn = 0x0000,         // ends a run that host code started (far call or interrupt)
  kTrapIret = 0x0001,           // unused vector: nothing to do
  kTrapInt20 = 0x0020,          // DOS terminate
  kTrapInt21 = 0x0021,          // DOS services
  kTrapKernel = 0x0050,         // the stand-in resident kernel
  kTrapDriverService = 0x0051,  // the loader's driver service interrupt
  kTrapBios = 0x0100,           // 0100h + n: the BIOS's handler of interrupt n (bios_rom.h)
  kTrapBiosRestart = 0x0200,    // the processor's restart address, F000:FFF0
  kTrapCaseMap = 0x2138,        // the country data's case-map routine (a far call)
};

inline constexpr uint8_t kHostTrapOpcode0 = 0x0F;
inline constexpr uint8_t kHostTrapOpcode1 = 0xFF;
inline constexpr uint8_t kIretOpcode = 0xCF;

using HostService = void (*)(base::Regs& regs);

// Registers the native function behind a trap number (replacing any earlier one).
void set_host_service(uint16_t number, HostService service);
// The function behind a trap number, or nullptr for an unknown number.
HostService host_service(uint16_t number);

// Writes a stub (host trap, IRET) at p.
void write_host_stub(base::FarPtr p, uint16_t number);
// True when p holds a stub; its number is stored in *number.
bool is_host_stub(base::FarPtr p, uint16_t* number);
// The runtime's own stub for a trap number in its low-memory stub area.
base::FarPtr runtime_stub(uint16_t number);

// Points an interrupt vector at a stub for the lifetime of the object and gives
// the vector back its old value afterwards.
class HostTrapVector {
 public:
  HostTrapVector(uint8_t vector, base::FarPtr stub, uint16_t number, HostService service);
  ~HostTrapVector();
  HostTrapVector(const HostTrapVector&) = delete;
  HostTrapVector& operator=(const HostTrapVector&) = delete;
  base::FarPtr old_vector() const { return old_; }

 private:
  uint8_t vector_;
  base::FarPtr old_;
};

}  // namespace dosrt::machine
