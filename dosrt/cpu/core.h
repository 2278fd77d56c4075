// The state of the 80186 interpreter and the inline steps that work on it.
//
// Core is plain data: the registers, IP and the code pointer, the flags as
// raw results, and what the decoder keeps for the instruction in hand.  The
// run loop copies it into a local, which no other code can see, so the
// compiler keeps IP, the code pointer and the flag results in host registers,
// and no store into guest memory makes it read the guest registers again.
// Work that is not inlined (interrupts, string instructions, host traps, the
// groups of their own files) runs on the Cpu itself: the local hands the
// state over first and takes it back after (Core::on_home).
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "dosrt/base/memory.h"
#include "dosrt/base/regs.h"
#include "dosrt/cpu/modrm.h"

namespace dosrt::cpu {

// Why run() came back.
enum class Stop {
  kHostTrap,  // the host-trap hook asked to end the run
  kHalt,      // HLT
  kBudget,    // the instruction budget was used up
  kAttention, // a hook ended the run, or IF was set while an interrupt waits
};

class Cpu;

// The CPU's modes and the state of a run: what the instructions of the run
// loop seldom look at.  It stays in the CPU while the core is copied.
struct Status {
  bool tf_ = false, if_ = false, df_ = false;
  bool code_wraps_ = false;  // the code is read through its window (CS above F000h)
  bool segment_overrun_ = false;
  bool in_string_ = false;  // a string step finishes before an overrun counts
  bool overrun_pending_ = false;
  bool stop_ = false;
  Stop stop_reason_ = Stop::kBudget;
  bool interrupt_waiting_ = false;
  // CS:IP after the last instruction that held interrupts off (STI, MOV SS,
  // POP SS); cleared when a run starts.
  uint32_t shadow_at_ = kNoShadow;
  static constexpr uint32_t kNoShadow = 0xFFFFFFFF;
  // For Cpu::executed_now(): instructions of this run before the block in
  // hand, and the size of that block.
  uint64_t run_done_ = 0;
  int64_t plain_at_once_ = 0;

  // The instructions that the plain run loop leaves to the careful step:
  // TF is set, the code is read through its window, or the 80286's overrun
  // is modelled.
  bool careful() const { return tf_ || code_wraps_ || segment_overrun_; }
};

class Core {
  friend class Cpu;

 protected:
  enum Reg16 { AX, CX, DX, BX, SP, BP, SI, DI, kZeroReg };
  enum SegReg { ES, CS, SS, DS, kNoOverride = 0xFF };

  Core(uint8_t* mem, Status* status) : mem_(mem), status_(status) { point_code(); }

  // ---- one instruction (cpu.cpp) ----
  struct SegmentOverrun {};
  // One instruction of a local copy of home's state; an instruction that
  // ends the run says so through stop().  Without kPrefixes the step knows
  // that no prefix is in force, and hands an instruction that begins with one
  // to the step that reads them (Cpu::step_once).
  template <bool kPrefixes>
  [[gnu::always_inline]] inline void step(Cpu& home);
  // Ends the plain run loop after the instruction in hand: its count moves
  // aside, so that the loop's one test, the count reaching zero, ends it.
  [[gnu::always_inline]] void leave_plain() {
    plain_banked_ += plain_left_;
    plain_left_ = 0;
  }
  [[gnu::always_inline]] void stop(Stop why) {
    status_->stop_ = true;
    status_->stop_reason_ = why;
    leave_plain();
  }

  // The instruction in hand, now ended, holds interrupts off for one more.
  [[gnu::always_inline]] void hold_interrupts() { status_->shadow_at_ = uint32_t(sreg_[CS]) << 16 | ip_; }
  // IF was just set: an interrupt that waits for it ends the run.
  [[gnu::always_inline]] void interrupts_on() {
    if (status_->if_ && status_->interrupt_waiting_) [[unlikely]] stop(Stop::kAttention);
  }

  // Runs f, a member of home that is not inlined, on home's own state, for
  // the instruction that began at start.
  template <typename F>
  [[gnu::always_inline]] inline void on_home(Cpu& home, uint16_t start, F f);
  // Takes the state that outlives an instruction from another core: the
  // registers, IP and the code pointer, the flag results.  The decoder's
  // scratch is not copied: it lives within one instruction.  The memory
  // pointer is the same in both, and taken again so that the run loop need
  // not keep its own across a call.
  [[gnu::always_inline]] void take_state(const Core& from) {
    mem_ = from.mem_;
    for (int i = 0; i < 9; ++i) r_[i] = from.r_[i];
    for (int i = 0; i < 4; ++i) sreg_[i] = from.sreg_[i], base_[i] = from.base_[i], word_end_[i] = from.word_end_[i];
    ip_ = from.ip_;
    code_ = from.code_;
    carries_ = from.carries_;
    result_ = from.result_;
    plain_left_ = from.plain_left_;
    plain_banked_ = from.plain_banked_;
  }

  // ---- memory ----
  // A little-endian word in two bytes, in one access where the host is
  // little-endian too.
  [[gnu::always_inline]] static uint16_t load16(const uint8_t* p) {
    if constexpr (std::endian::native != std::endian::little) return uint16_t(p[0] | (p[1] << 8));
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  [[gnu::always_inline]] static void store16(uint8_t* p, uint16_t v) {
    if constexpr (std::endian::native != std::endian::little) {
      p[0] = uint8_t(v);
      p[1] = uint8_t(v >> 8);
      return;
    }
    std::memcpy(p, &v, 2);
  }
  [[gnu::always_inline]] void set_sreg(int seg, uint16_t v) {
    sreg_[seg] = v;
    base_[seg] = uint32_t(v) << 4;
    word_end_[seg] = uint16_t(std::min<uint32_t>(0xFFFF, base::kAddressMask - base_[seg]));
    if (seg == CS) point_code();
  }
  // Bytes and words at seg:off.
  [[gnu::always_inline]] uint8_t mem8(int seg, uint16_t off) const {
    return mem_[(base_[seg] + off) & base::kAddressMask];
  }
  [[gnu::always_inline]] void put8(int seg, uint16_t off, uint8_t v) {
    mem_[(base_[seg] + off) & base::kAddressMask] = v;
  }
  [[gnu::always_inline]] uint16_t mem16(int seg, uint16_t off) const {
    if (off < word_end_[seg]) [[likely]] return load16(mem_ + base_[seg] + off);
    if (off == 0xFFFF && status_->segment_overrun_) overrun();
    return uint16_t(mem8(seg, off) | (mem8(seg, uint16_t(off + 1)) << 8));
  }
  [[gnu::always_inline]] void put16(int seg, uint16_t off, uint16_t v) {
    if (off < word_end_[seg]) [[likely]] {
      store16(mem_ + base_[seg] + off, v);
      return;
    }
    if (off == 0xFFFF && status_->segment_overrun_) overrun();
    put8(seg, off, uint8_t(v));
    put8(seg, uint16_t(off + 1), uint8_t(v >> 8));
  }
  // The 80286's segment overrun (Cpu::set_segment_overrun): the instruction
  // is undone, unless a string step is under way, which finishes first.
  [[gnu::always_inline]] void overrun() const {
    if (!status_->in_string_) throw SegmentOverrun{};
    status_->overrun_pending_ = true;
  }

  // ---- instruction fetch ----
  // code_[ip] is the byte at CS:ip for every ip.  It points into memory,
  // except where the code segment runs past the end of the 1 MiB (CS above
  // F000h): there it points at a window that holds the bytes that follow IP,
  // filled before each instruction and after each prefix.
  [[gnu::always_inline]] void point_code() {
    const bool wraps = sreg_[CS] > 0xF000;
    status_->code_wraps_ = wraps;
    if (wraps) leave_plain();
    code_ = wraps ? code_window_ : mem_ + base_[CS];
  }
  [[gnu::always_inline]] void fill_code_window() {
    for (uint16_t i = 0; i < kLongestInstruction; ++i)
      code_window_[uint16_t(ip_ + i)] = mem8(CS, uint16_t(ip_ + i));
  }
  [[gnu::always_inline]] uint8_t fetch8() { return code_[ip_++]; }
  [[gnu::always_inline]] uint16_t fetch16() {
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
  [[gnu::always_inline]] void jump_short_if(bool taken) {
    const int8_t d = int8_t(fetch8());
    if (taken) ip_ = uint16_t(ip_ + d);
  }
  [[gnu::always_inline]] void push(uint16_t v) {
    r_[SP] = uint16_t(r_[SP] - 2);
    put16(SS, r_[SP], v);
  }
  [[gnu::always_inline]] uint16_t pop() {
    uint16_t v = mem16(SS, r_[SP]);
    r_[SP] = uint16_t(r_[SP] + 2);
    return v;
  }

  // ---- registers ----
  // AL CL DL BL are the low bytes of AX CX DX BX, AH CH DH BH their high bytes.
  [[gnu::always_inline]] uint8_t reg8(int n) const { return uint8_t(r_[n & 3] >> (n & 4) * 2); }
  [[gnu::always_inline]] void set_reg8(int n, uint8_t v) {
    const int shift = (n & 4) * 2;
    r_[n & 3] = uint16_t((r_[n & 3] & ~(0xFF << shift)) | v << shift);
  }

  // ---- ModR/M operands ----
  // Decodes the ModR/M byte and any displacement; a memory operand's segment
  // and offset go to ea_seg_ and ea_off_.  The byte itself is kept:
  // its fields are a shift away, and the table serves the memory forms.
  [[gnu::always_inline]] void decode_modrm() {
    modrm_ = fetch8();
    if (rm_is_reg()) return;
    const ModRm& m = kModRmTable.entries[modrm_];
    uint16_t off = uint16_t(r_[m.base] + r_[m.index]);
    if (m.disp != 0) off = uint16_t(off + (m.disp == 1 ? uint16_t(int8_t(fetch8())) : fetch16()));
    ea_off_ = off;
    ea_seg_ = seg_override_ == kNoOverride ? m.segment : seg_override_;
  }
  [[gnu::always_inline]] bool rm_is_reg() const { return modrm_ >= 0xC0; }  // mod 3
  [[gnu::always_inline]] int reg_field() const { return (modrm_ >> 3) & 7; }
  [[gnu::always_inline]] int rm_field() const { return modrm_ & 7; }
  [[gnu::always_inline]] uint8_t rm8() const { return rm_is_reg() ? reg8(rm_field()) : mem8(ea_seg_, ea_off_); }
  [[gnu::always_inline]] uint16_t rm16() const { return rm_is_reg() ? r_[rm_field()] : mem16(ea_seg_, ea_off_); }
  // The word at the memory operand and the given bytes further.
  [[gnu::always_inline]] uint16_t ea_word(uint16_t at) const { return mem16(ea_seg_, uint16_t(ea_off_ + at)); }
  [[gnu::always_inline]] void set_rm8(uint8_t v) {
    if (rm_is_reg()) set_reg8(rm_field(), v);
    else put8(ea_seg_, ea_off_, v);
  }
  [[gnu::always_inline]] void set_rm16(uint16_t v) {
    if (rm_is_reg()) r_[rm_field()] = v;
    else put16(ea_seg_, ea_off_, v);
  }
  [[gnu::always_inline]] uint8_t modrm_reg8() const { return reg8(reg_field()); }
  [[gnu::always_inline]] uint16_t& modrm_reg16() { return r_[reg_field()]; }
  [[gnu::always_inline]] int data_seg() const { return seg_override_ == kNoOverride ? int(DS) : int(seg_override_); }

  // ---- flags, kept as raw results ----
  [[gnu::always_inline]] uint16_t flags() const {
    constexpr uint16_t kFixedOnes = 0xF002;  // bit 1 and bits 12-15 read as set on the 80186
    return uint16_t(kFixedOnes | (cf() ? base::kCarry : 0) | (pf() ? base::kParity : 0) | (af() ? base::kAux : 0) |
                    (zf() ? base::kZero : 0) | (sf() ? base::kSign : 0) | (status_->tf_ ? base::kTrap : 0) |
                    (status_->if_ ? base::kInterrupt : 0) | (status_->df_ ? base::kDirection : 0) |
                    (of() ? base::kOverflow : 0));
  }
  [[gnu::always_inline]] void set_flags(uint16_t f) {
    carries_ = carry_bits(f & base::kCarry, f & base::kOverflow, f & base::kAux);
    // A low half of 0 or 1 for ZF (its bit 15 clear), then SF and the parity
    // set through the upper half.
    const uint32_t low = (f & base::kZero) ? 0 : 1, odd = (f & base::kParity) ? 0 : 1;
    result_ = low | (low ^ odd) << 16 | uint32_t((f & base::kSign) != 0) << 31;
    set_tf(f & base::kTrap);
    status_->if_ = f & base::kInterrupt;
    status_->df_ = f & base::kDirection;
  }
  [[gnu::always_inline]] bool cf() const { return (carries_ >> 16) & 1; }
  [[gnu::always_inline]] bool zf() const { return uint16_t(result_) == 0; }
  [[gnu::always_inline]] bool sf() const { return ((result_ >> 15) ^ (result_ >> 31)) & 1; }
  [[gnu::always_inline]] bool of() const { return ((carries_ ^ (carries_ << 1)) & 0x10000) != 0; }  // bit 15 XOR bit 16
  [[gnu::always_inline]] bool pf() const { return (std::popcount(uint8_t(result_ ^ (result_ >> 16))) & 1) == 0; }
  [[gnu::always_inline]] bool af() const { return (carries_ & 0x10) != 0; }
  // carries_ for the given CF, OF and AF.
  [[gnu::always_inline]] static uint32_t carry_bits(bool cf, bool of, bool af) {
    return uint32_t(cf) << 16 | uint32_t(cf != of) << 15 | uint32_t(af) << 4;
  }
  // CF made bit 16 of cf_bit, OF and AF kept (bit 15 flips with bit 16).
  [[gnu::always_inline]] void set_cf_from(uint32_t cf_bit) {
    const uint32_t flip = (carries_ ^ cf_bit) & 0x10000;
    carries_ ^= (flip >> 1) * 3;  // bits 15 and 16 together
  }
  [[gnu::always_inline]] void set_cf(bool on) { set_cf_from(uint32_t(on) << 16); }
  [[gnu::always_inline]] void set_tf(bool on) {
    status_->tf_ = on;
    if (on) leave_plain();
  }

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

  // ---- shifts (shifts.h) ----
  template <typename T> T shift(int op, T v, unsigned count);
  template <typename T> T shift_left_once(T v);

  // The most bytes an instruction takes after its prefixes (opcode, ModR/M,
  // displacement, immediate), with room to spare.
  static constexpr uint16_t kLongestInstruction = 16;
  // One window serves every CPU: it is filled for the instruction in hand.
  static uint8_t code_window_[0x10000];

  // First, so that a register's place in the core is its number times two.
  uint16_t r_[9] = {};  // AX CX DX BX SP BP SI DI, and a zero for addressing
  uint8_t* mem_;
  Status* status_;  // the CPU's own
  uint16_t sreg_[4] = {};
  uint32_t base_[4] = {};  // each segment register times 16, kept beside it
  // The offsets below which a word lies whole in each segment: it neither
  // wraps within the segment nor runs past the end of the 1 MiB.
  uint16_t word_end_[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  uint16_t ip_ = 0;
  const uint8_t* code_ = nullptr;
  // The plain run loop's count of the instructions it may still run after
  // the one in hand, and what leave_plain() set aside of it.
  int64_t plain_left_ = 0, plain_banked_ = 0;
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
  uint8_t modrm_ = 0;
  uint8_t ea_seg_ = 0;
  uint16_t ea_off_ = 0;
  uint8_t seg_override_ = kNoOverride;
  uint8_t rep_ = 0;  // 0, or the repeat prefix F2h/F3h
};

}  // namespace dosrt::cpu
