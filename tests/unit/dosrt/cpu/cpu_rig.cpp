#include "tests/unit/dosrt/cpu/cpu_rig.h"

namespace cpu_test {

namespace {

bool record_trap(void* context, uint16_t number, dosrt::base::Regs& regs) {
  auto* rig = static_cast<Rig*>(context);
  rig->traps.push_back(number);
  rig->at_trap.push_back(regs);
  if (number == kStopTrap) return false;
  if (rig->service) rig->service(regs);
  return true;
}

uint16_t record_in(void* context, uint16_t port, bool word) {
  auto* rig = static_cast<Rig*>(context);
  rig->ports.push_back({false, port, rig->port_answer, word, rig->cpu->executed_now()});
  if (rig->on_port) rig->on_port(*rig);
  return rig->port_answer;
}

void record_out(void* context, uint16_t port, uint16_t value, bool word) {
  auto* rig = static_cast<Rig*>(context);
  rig->ports.push_back({true, port, value, word, rig->cpu->executed_now()});
  if (rig->on_port) rig->on_port(*rig);
}

}  // namespace

void write_trap(dosrt::base::Memory& mem, uint16_t seg, uint16_t off, uint16_t number) {
  mem.write8(seg, off, 0x0F);
  mem.write8(seg, uint16_t(off + 1), 0xFF);
  mem.write16(seg, uint16_t(off + 2), number);
}

Rig::Rig() : mem(std::make_unique<dosrt::base::Memory>()) {
  regs.cs = kCodeSeg;
  regs.ip = kCodeStart;
  regs.ss = kStackSeg;
  regs.sp = kStackTop;
  regs.ds = regs.es = kDataSeg;
}

void Rig::code(const std::vector<uint8_t>& bytes) {
  uint16_t off = kCodeStart;
  for (uint8_t b : bytes) mem->write8(kCodeSeg, off++, b);
  write_trap(*mem, kCodeSeg, off, kStopTrap);
}

void Rig::stop_at_vector(uint8_t n) {
  uint16_t off = uint16_t(n * 16);
  write_trap(*mem, kHandlerSeg, off, kStopTrap);
  mem->write_far(0, uint16_t(n * 4), {off, kHandlerSeg});
}

dosrt::cpu::Stop Rig::run(uint64_t budget) {
  dosrt::cpu::Cpu cpu(*mem, dosrt::cpu::Hooks{record_trap, record_in, record_out, this});
  this->cpu = &cpu;
  cpu.set_regs(regs);
  cpu.set_interrupt_waiting(interrupt_waiting);
  dosrt::cpu::Stop stop = cpu.run(budget);
  regs = cpu.regs();
  executed = cpu.executed();
  shadow = cpu.interrupt_shadow();
  this->cpu = nullptr;
  return stop;
}

uint16_t Rig::stack_word(int i) const { return mem->read16(regs.ss, uint16_t(regs.sp + 2 * i)); }

}  // namespace cpu_test
