// The 80186 real-mode interpreter.
//
// The CPU works on a Memory and exchanges its registers as Regs; it knows
// nothing of DOS.  Host traps (0F FF lo hi) and port accesses are reported
// through Hooks, so the machine decides what they mean.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "dosrt/cpu/modrm.h"
#include "dosrt/machine/memory.h"
#include "dosrt/machine/regs.h"

namespace dosrt::cpu {

// Why run() came back.
enum class Stop {
  kHostTrap,  // the host-trap hook asked to end the run
  kHalt,      // HLT
  kBudget,    // the instruction budget was used up
};

struct Hooks {
  // Called at a host trap with IP already past its four bytes; regs may be
  // changed and are taken back.  Returns false to end the run.
  bool (*host_trap)(void* context, uint16_t number, Regs& regs) = nullptr;
  // Called on every IN and OUT (value is what was read or written); may be null.
  void (*port)(void* context, bool out, uint16_t port, uint16_t value, bool word) = nullptr;
  void* context = nullptr;
};

class Cpu {
 public:
  Cpu(Memory& memory, const Hooks& hooks);

  void set_regs(const Regs& regs);
  Regs regs() const;

  // Executes instructions until a hook ends the run, HLT, or budget
  // instructions have run (a prefix belongs to its instruction and a repeated
  // string instruction counts as one).
  Stop run(uint64_t budget);
  // Instructions executed by this CPU so far.
  uint64_t executed() const { return executed_; }

  // The 80186 wraps a word access at offset FFFFh within its segment.  The
  // 80286 in real mode raises interrupt 0Dh instead (a string instruction
  // first finishes the step that overran); this switch models that processor,
  // for checking the CPU against captures made on one.
  void set_segment_overrun(bool on) { segment_overrun_ = on; }

 private:
  enum Reg16 { AX, CX, DX, BX, SP, BP, SI, DI, kZeroReg };
  enum SegReg { ES, CS, SS, DS, kNoOverride = 0xFF };

  // ---- one instruction ----
  struct SegmentOverrun {};
  // One instruction; false when it ends the run (stop_reason_ says why).
  [[gnu::always_inline]] inline bool step();
  template <bool kCheckOverrun> Stop run_loop(uint64_t budget);
  template <bool kCheckOverrun> [[gnu::noinline]] bool careful_step();
  bool step_checking_overrun();
  void overrun() const;
  bool step_0f();
  void execute_80186(uint8_t op);
  void undefined_opcode();

  // ---- memory ----
  // A little-endian word in two bytes, in one access where the host is
  // little-endian too.
  static uint16_t load16(const uint8_t* p) {
    if constexpr (std::endian::native != std::endian::little) return uint16_t(p[0] | (p[1] << 8));
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  static void store16(uint8_t* p, uint16_t v) {
    if constexpr (std::endian::native != std::endian::little) {
      p[0] = uint8_t(v);
      p[1] = uint8_t(v >> 8);
      return;
    }
    std::memcpy(p, &v, 2);
  }
  uint32_t base(int seg) const { return base_[seg]; }
  void set_sreg(int seg, uint16_t v) {
    sreg_[seg] = v;
    base_[seg] = uint32_t(v) << 4;
    if (seg == CS) point_code();
  }
  uint8_t mem8(int seg, uint16_t off) const { return mem_[(base(seg) + off) & kAddressMask]; }
  void put8(int seg, uint16_t off, uint8_t v) { mem_[(base(seg) + off) & kAddressMask] = v; }
  [[gnu::always_inline]] uint16_t mem16(int seg, uint16_t off) const {
    uint32_t a = (base(seg) + off) & kAddressMask;
    if (off != 0xFFFF && a != kAddressMask) return load16(mem_ + a);
    if (off == 0xFFFF && segment_overrun_) overrun();
    return uint16_t(mem_[a] | (mem8(seg, uint16_t(off + 1)) << 8));
  }
  [[gnu::always_inline]] void put16(int seg, uint16_t off, uint16_t v) {
    uint32_t a = (base(seg) + off) & kAddressMask;
    if (off != 0xFFFF && a != kAddressMask) {
      store16(mem_ + a, v);
      return;
    }
    if (off == 0xFFFF && segment_overrun_) overrun();
    put8(seg, off, uint8_t(v));
    put8(seg, uint16_t(off + 1), uint8_t(v >> 8));
  }
  // ---- instruction fetch ----
  void point_code();
  void fill_code_window();
  uint8_t fetch8() { return code_[ip_++]; }
  uint16_t fetch16() {
    if (ip_ == 0xFFFF) [[unlikely]] {  // the word wraps within the segment
      uint16_t v = mem16(CS, ip_);
      ip_ = 1;
      return v;
    }
    uint16_t v = load16(code_ + ip_);
    ip_ = uint16_t(ip_ + 2);
    return v;
  }
  // A short jump: its displacement byte is read whether it is taken or not.
  void jump_short_if(bool taken) {
    const int8_t d = int8_t(fetch8());
    if (taken) ip_ = uint16_t(ip_ + d);
  }
  void push(uint16_t v) {
    r_[SP] = uint16_t(r_[SP] - 2);
    put16(SS, r_[SP], v);
  }
  uint16_t pop() {
    uint16_t v = mem16(SS, r_[SP]);
    r_[SP] = uint16_t(r_[SP] + 2);
    return v;
  }

  // ---- registers ----
  uint8_t reg8(int n) const { return reinterpret_cast<const uint8_t*>(r_)[kByteRegOffset[n]]; }
  void set_reg8(int n, uint8_t v) { reinterpret_cast<uint8_t*>(r_)[kByteRegOffset[n]] = v; }

  // ---- ModR/M operands ----
  // Decodes the ModR/M byte and any displacement; a memory operand's segment
  // and offset go to ea_seg_ and ea_off_.
  [[gnu::always_inline]] void decode_modrm() {
    modrm_ = &kModRmTable.entries[fetch8()];
    if (modrm_->is_reg) return;
    uint16_t off = uint16_t(r_[modrm_->base] + r_[modrm_->index]);
    if (modrm_->disp == 1) off = uint16_t(off + int8_t(fetch8()));
    else if (modrm_->disp == 2) off = uint16_t(off + fetch16());
    ea_off_ = off;
    ea_seg_ = seg_override_ == kNoOverride ? modrm_->segment : seg_override_;
  }
  [[gnu::always_inline]] uint8_t rm8() const { return modrm_->is_reg ? reg8(modrm_->rm) : mem8(ea_seg_, ea_off_); }
  [[gnu::always_inline]] uint16_t rm16() const { return modrm_->is_reg ? r_[modrm_->rm] : mem16(ea_seg_, ea_off_); }
  [[gnu::always_inline]] void set_rm8(uint8_t v) {
    if (modrm_->is_reg) set_reg8(modrm_->rm, v);
    else put8(ea_seg_, ea_off_, v);
  }
  [[gnu::always_inline]] void set_rm16(uint16_t v) {
    if (modrm_->is_reg) r_[modrm_->rm] = v;
    else put16(ea_seg_, ea_off_, v);
  }
  uint8_t modrm_reg8() const { return reg8(modrm_->reg); }
  uint16_t& modrm_reg16() { return r_[modrm_->reg]; }
  int data_seg() const { return seg_override_ == kNoOverride ? int(DS) : int(seg_override_); }

  // ---- flags, kept as raw results ----
  uint16_t flags() const;
  void set_flags(uint16_t f);
  bool cf() const { return (carries_ >> 16) & 1; }
  bool zf() const { return uint16_t(result_) == 0; }
  bool sf() const { return ((result_ >> 15) ^ (result_ >> 31)) & 1; }
  bool of() const { return ((carries_ ^ (carries_ << 1)) & 0x10000) != 0; }  // bit 15 XOR bit 16
  bool pf() const;
  bool af() const { return (carries_ & 0x10) != 0; }
  // carries_ for the given CF, OF and AF.
  static uint32_t carry_bits(bool cf, bool of, bool af) {
    return uint32_t(cf) << 16 | uint32_t(cf != of) << 15 | uint32_t(af) << 4;
  }
  // CF made bit 16 of cf_bit, OF and AF kept (bit 15 flips with bit 16).
  void set_cf_from(uint32_t cf_bit) {
    const uint32_t flip = (carries_ ^ cf_bit) & 0x10000;
    carries_ ^= (flip >> 1) * 3;  // bits 15 and 16 together
  }
  void set_cf(bool on) { set_cf_from(uint32_t(on) << 16); }

  // ---- arithmetic (alu.h), for bytes (T = uint8_t) and words (T = uint16_t) ----
  template <typename T> void set_szp(uint32_t r);
  template <typename T> static uint32_t carries(uint32_t a_xor_b_xor_r);
  template <typename T> T alu(int op, T a, T b);
  template <typename T> T add(T a, T b, unsigned c);
  template <typename T> T sub(T a, T b, unsigned c);
  template <typename T> T logic(T r);
  template <typename T> T inc_dec(T a, bool decrement);
  bool condition(int cc) const;
  // The operands of a ModR/M instruction in either width.
  template <typename T> T rm() const;
  template <typename T> void set_rm(T v);
  template <typename T> T reg() const;
  template <typename T> void set_reg(T v);
  // The six forms of opcodes 00h-3Dh for one operation.
  template <int kOp, typename T> void alu_rm_reg();
  template <int kOp, typename T> void alu_reg_rm();
  template <int kOp, typename T> void alu_acc_imm();
  // Opcodes 81h and 83h once the ModR/M byte is decoded: the operation of its
  // reg field on the r/m word and the immediate.
  inline void group_alu_imm16(uint16_t imm);
  template <int kOp> void alu_rm_imm16(uint16_t imm);

  // ---- groups (shifts.h, muldiv.cpp, decimal.cpp) ----
  template <typename T> T shift(int op, T v, unsigned count);
  template <typename T> T shift_left_once(T v);
  template <typename T> void group_mul_div();
  template <typename T> void multiply(bool is_signed, T v);
  template <typename T> bool divide(bool is_signed, T divisor);
  void imul16_into(uint16_t& dst, int16_t a, int16_t b);
  void decimal_adjust(bool subtract);
  void ascii_adjust(bool subtract);
  void aam(uint8_t base);
  void aad(uint8_t base);

  // ---- strings (strings.cpp) ----
  void string_op(uint8_t op);
  void string_once(uint8_t op);

  // ---- control (control.cpp) ----
  void interrupt(uint8_t n);
  void fault(uint8_t n);
  void iret();
  void enter(uint16_t size, uint8_t level);
  void group_fe();
  void group_ff();
  uint16_t port_in(uint16_t port, bool word);
  void port_out(uint16_t port, uint16_t value, bool word);

  static constexpr uint8_t kByteRegOffset[8] = {0, 2, 4, 6, 1, 3, 5, 7};

  uint8_t* mem_;
  Hooks hooks_;

  uint16_t r_[9] = {};  // AX CX DX BX SP BP SI DI, and a zero for addressing
  uint16_t sreg_[4] = {};
  uint32_t base_[4] = {};  // each segment register times 16, kept beside it
  uint16_t ip_ = 0;
  // code_[ip] is the byte at CS:ip for every ip.  It points into memory,
  // except where the code segment runs past the end of the 1 MiB (CS above
  // F000h): there it points at a window that holds the bytes that follow IP,
  // filled before each instruction and after each prefix.
  const uint8_t* code_ = nullptr;
  bool code_wraps_ = false;
  std::shared_ptr<uint8_t[]> code_window_;  // 64 KiB, made when first needed; copies share it
  uint16_t insn_ip_ = 0;  // where the current instruction (with prefixes) began

  // CF, OF and AF in one word, the carries of the last addition or
  // subtraction as a ^ b ^ result gives them for a word: bit 16 is the carry
  // out of the top bit (CF), bit 15 the carry into it (OF is the two
  // differing), bit 4 the carry out of bit 3 (AF).  A byte operation's carries
  // are moved to the same places (carries<uint8_t>).  One store keeps all three.
  uint32_t carries_ = 0;
  // The result that SF, ZF and PF are read from, in 16 bits (a byte's
  // sign-extended): ZF is its being zero, SF its bit 15, PF the parity of its
  // low byte.  The upper half, zero after an operation, lets a flags word set
  // any mix of the three: bit 31 flips SF, bits 16-23 flip the parity.
  uint32_t result_ = 1;
  bool tf_ = false, if_ = false, df_ = false;
  // TF is set or the code is read through its window: the run loop takes
  // careful_step(), which looks after both, instead of the plain step.
  bool careful_ = false;
  void set_tf(bool on) {
    tf_ = on;
    careful_ = tf_ || code_wraps_;
  }

  const ModRm* modrm_ = kModRmTable.entries;
  int ea_seg_ = DS;
  uint16_t ea_off_ = 0;
  uint8_t seg_override_ = kNoOverride;
  uint8_t rep_ = 0;  // 0, or the repeat prefix F2h/F3h

  bool segment_overrun_ = false;
  bool in_string_ = false;               // a string step finishes before an overrun counts
  mutable bool overrun_pending_ = false;

  bool stop_ = false;
  Stop stop_reason_ = Stop::kBudget;
  uint64_t executed_ = 0;
};

}  // namespace dosrt::cpu
