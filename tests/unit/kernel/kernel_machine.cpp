#include "tests/unit/kernel/kernel_machine.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "dosrt/bios/bios.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/int21.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/interrupts.h"
#include "dosrt/standin/resident.h"
#include "dosrt/standin/standin.h"
#include "kernel/qorvzn.h"

namespace kernel_test {

namespace {

inline constexpr uint16_t kRecordingTrap = 0x7E50;
int recorded_calls = 0;
dosrt::base::Regs recorded_regs;
uint16_t answer = 0;

void recording_service(dosrt::base::Regs& r) {
  ++recorded_calls;
  recorded_regs = r;
  r.ax = answer;
}

}  // namespace

int KernelMachine::calls() { return recorded_calls; }
const dosrt::base::Regs& KernelMachine::last_call() { return recorded_regs; }
void KernelMachine::set_answer_ax(uint16_t ax) { answer = ax; }

uint16_t KernelMachine::install_recording_kernel(const char* signature) {
  namespace dos = dosrt::dos;
  uint16_t seg = 0, largest = 0;
  EXPECT_EQ(dos::allocate(1, &seg, &largest), dos::kOk);
  dosrt::base::Memory& m = dosrt::base::memory();
  m.write8(seg, 0, 0xEB);
  m.write8(seg, 1, 0x09);
  m.write({2, seg}, signature, 9);
  dosrt::machine::write_host_stub({11, seg}, kRecordingTrap);
  dosrt::machine::set_host_service(kRecordingTrap, recording_service);
  dosrt::machine::set_vector(0x50, {0, seg});
  recorded_calls = 0;
  recorded_regs = {};
  answer = 0;
  return seg;
}

void KernelMachine::SetUp() {
  dosrt::machine::boot_machine();
  dosrt::bios::register_bios_services();
  dosrt::dos::register_dos_services();
  dosrt::standin::register_kernel_service();
  psp_ = dosrt::dos::create_process("KTEST", {"C:\\KTEST.EXE"}, {});
  ASSERT_NE(psp_, 0);
  qorvzn99::kernel_reset();
  qorvzn10::kernel_reset();
  std::string tmpl = (std::filesystem::temp_directory_path() / "kernel-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  folder_ = tmpl;
}

void KernelMachine::TearDown() {
  dosrt::dos::close_all_files();
  if (psp_) dosrt::dos::end_process(psp_);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

uint16_t KernelMachine::install_kernel() {
  uint16_t seg = dosrt::standin::make_kernel_resident();
  EXPECT_NE(seg, 0);
  return seg;
}

std::string KernelMachine::write_file(const std::string& name, const std::string& bytes) {
  std::string path = folder_ + "/" + name;
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  return path;
}

std::string KernelMachine::guest_bytes(dosrt::base::FarPtr p, size_t n) const {
  std::string out(n, '\0');
  dosrt::base::memory().read(p, out.data(), n);
  return out;
}

}  // namespace kernel_test
