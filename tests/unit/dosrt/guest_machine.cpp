#include "tests/unit/dosrt/guest_machine.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "dosrt/base/memory.h"
#include "dosrt/bios/bios.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/int21.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/host/boundary.h"
#include "dosrt/machine/execute.h"
#include "dosrt/machine/image.h"
#include "tests/support/e2e.h"

namespace cpu_test {

namespace {

uint16_t allocate_bytes(size_t n) {
  uint16_t seg = 0, largest = 0;
  EXPECT_EQ(dosrt::dos::allocate(uint16_t((n + 15) / 16), &seg, &largest), dosrt::dos::kOk);
  return seg;
}

}  // namespace

void GuestMachine::SetUp() {
  if (!std::getenv("DOSRT_CODEPAGE")) setenv("DOSRT_CODEPAGE", "932", 1);
  dosrt::host::init_boundary();
  dosrt::machine::boot_machine();
  dosrt::bios::register_bios_services();
  dosrt::dos::register_dos_services();
  psp_ = dosrt::dos::create_process("CPUTEST", {"C:\\CPUTEST.EXE"}, {});
  ASSERT_NE(psp_, 0);
  stack_seg_ = allocate_bytes(kStackTop);
}

void GuestMachine::TearDown() {
  dosrt::dos::close_all_files();
  if (psp_) dosrt::dos::end_process(psp_);
}

uint16_t GuestMachine::load_fixture(const std::string& name, size_t extra) {
  std::ifstream in(e2e::fixture("cpu_" + name + ".bin"), std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_FALSE(bytes.empty()) << "fixture cpu_" << name << ".bin is missing";
  fixture_size_ = bytes.size();
  uint16_t seg = allocate_bytes(bytes.size() + extra);
  dosrt::base::memory().write({0, seg}, bytes.data(), bytes.size());
  return seg;
}

uint16_t GuestMachine::load_code(const std::vector<uint8_t>& code) {
  uint16_t seg = allocate_bytes(code.size());
  dosrt::base::memory().write({0, seg}, code.data(), code.size());
  return seg;
}

dosrt::base::Regs GuestMachine::call(uint16_t seg, dosrt::base::Regs regs) {
  regs.cs = regs.ds = regs.es = seg;
  regs.ip = 0;
  regs.ss = stack_seg_;
  regs.sp = kStackTop;
  dosrt::machine::far_call({0, seg}, regs);
  return regs;
}

}  // namespace cpu_test
