// A CPU on a plain memory of its own, for testing the interpreter alone: code
// is placed at kCodeSeg:0100, the stack is kStackSeg:FFFE, and host traps are
// recorded.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "dosrt/cpu/cpu.h"

namespace cpu_test {

inline constexpr uint16_t kCodeSeg = 0x1000;
inline constexpr uint16_t kCodeStart = 0x0100;
inline constexpr uint16_t kDataSeg = 0x2000;
inline constexpr uint16_t kStackSeg = 0x3000;
inline constexpr uint16_t kStackTop = 0xFFFE;
inline constexpr uint16_t kHandlerSeg = 0x4000;

// The trap number that ends a run in these tests.
inline constexpr uint16_t kStopTrap = 0x0000;

struct Rig {
  Rig();

  // Writes the code at kCodeSeg:kCodeStart followed by a stop trap.
  void code(const std::vector<uint8_t>& bytes);
  // Points vector n at a handler at kHandlerSeg:(n * 16) that is just a stop trap,
  // so a run ends as soon as the interrupt is taken.
  void stop_at_vector(uint8_t n);
  // Runs from regs (CS:IP and SS:SP filled in when zero) until a stop.
  dosrt::cpu::Stop run(uint64_t budget = 10'000);
  // The word at SS:SP + 2 * i of the final stack.
  uint16_t stack_word(int i) const;

  std::unique_ptr<dosrt::base::Memory> mem;
  dosrt::base::Regs regs;
  uint64_t executed = 0;              // instructions the last run counted
  std::vector<uint16_t> traps;       // numbers of the traps reached
  std::vector<dosrt::base::Regs> at_trap;  // the registers each trap saw
  // Called for every trap other than the stop trap; may change the registers.
  void (*service)(dosrt::base::Regs&) = nullptr;
  struct PortAccess {
    bool out;
    uint16_t port, value;
    bool word;
    uint64_t executed;  // what executed_now() said at the access
  };
  std::vector<PortAccess> ports;
  uint16_t port_answer = 0xFFFF;  // what every IN reads
  // Called at every port access, with cpu pointing at the running CPU.
  void (*on_port)(Rig&) = nullptr;
  dosrt::cpu::Cpu* cpu = nullptr;
  bool interrupt_waiting = false;  // handed to the CPU before the run
  bool shadow = false;             // interrupt_shadow() after the run
};

// Writes a host trap (0F FF lo hi) at seg:off.
void write_trap(dosrt::base::Memory& mem, uint16_t seg, uint16_t off, uint16_t number);

}  // namespace cpu_test
