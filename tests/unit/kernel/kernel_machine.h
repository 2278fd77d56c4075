// A booted machine with a running process, for in-process kernel tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dosrt/base/memory.h"
#include "dosrt/base/regs.h"
#include "tests/unit/kernel/fake_module.h"

namespace kernel_test {

class KernelMachine : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the stand-in kernel resident; its segment.
  uint16_t install_kernel();
  // Points interrupt 50h at an entry with the given 9 signature bytes whose
  // host trap only records the call (calls(), last_call()) and answers with
  // the AX that set_answer_ax gave.  Its segment.
  uint16_t install_recording_kernel(const char* signature = "QORkernel");
  static int calls();
  static const dosrt::base::Regs& last_call();
  static void set_answer_ax(uint16_t ax);
  // Writes bytes to a host file of the test's own folder; its path.
  std::string write_file(const std::string& name, const std::string& bytes);
  // n bytes of guest memory.
  std::string guest_bytes(dosrt::base::FarPtr p, size_t n) const;

  uint16_t psp_ = 0;
  std::string folder_;
};

}  // namespace kernel_test
