// The interrupt 51h contract in process: results only in AX, BX, CX, DX and
// ES, option values pointing into the loader's own memory, and names of any
// length.
#include "drvload/driver_service.h"
#include "drvload/init_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosrt/bios/bios.h"
#include "dosrt/dos/int21.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/interrupts.h"
#include "drvload/loader_memory.h"
#include "drvload/loader_state.h"
#include "drvload/query_option.h"
#include "drvload/request_text.h"

namespace drvload {

namespace {

// Every register set to a value of its own.
dosrt::base::Regs markers() {
  dosrt::base::Regs r;
  r.ax = 0x1111, r.bx = 0x2222, r.cx = 0x3333, r.dx = 0x4444, r.si = 0x5555, r.di = 0x6666, r.bp = 0x7777;
  r.sp = 0x8888, r.cs = 0x9999, r.ds = 0xAAAA, r.es = 0xBBBB, r.ss = 0xCCCC, r.ip = 0xDDDD, r.flags = 0xF8D7;
  return r;
}

class DriverService : public ::testing::Test {
 protected:
  void SetUp() override {
    dosrt::machine::boot_machine();
    dosrt::bios::register_bios_services();
    dosrt::dos::register_dos_services();
    psp_ = dosrt::dos::create_process("DRVLOAD", {"C:\\DRVLOAD.EXE"}, {});
    ASSERT_NE(psp_, 0);
    reset_loader_state();
    loader_memory_init();
    uint16_t largest = 0;
    ASSERT_EQ(dosrt::dos::allocate(0x1000, &names_, &largest), dosrt::dos::kOk);
  }
  void TearDown() override {
    reset_loader_state();
    if (psp_) dosrt::dos::end_process(psp_);
  }

  // Makes the words of one load request the option words drivers see.
  void request(std::vector<std::string> args) {
    std::vector<char*> pointers;
    for (auto& a : args) pointers.push_back(a.data());
    build_argument_text(argument_text(), pointers.data(), int(pointers.size()));
    ASSERT_EQ(split_request(argument_text(), &current_request), 0);
    set_option_words(current_request.options, current_request.option_count);
    publish_argument_text(argument_text());
  }

  // Registers as a driver would pass them, with ES:BX -> name in guest memory.
  dosrt::base::Regs call(uint16_t ax, const std::string& name, bool terminate = true) {
    dosrt::base::memory().write({0, names_}, name.data(), name.size());
    if (terminate) dosrt::base::memory().write8(names_, uint16_t(name.size()), 0);
    dosrt::base::Regs r = markers();
    r.ax = ax;
    r.es = names_;
    r.bx = 0;
    driver_service(r);
    return r;
  }

  uint16_t psp_ = 0;
  uint16_t names_ = 0;
};

// Everything but the five result registers comes back as passed.
void expect_others_kept(const dosrt::base::Regs& r) {
  const dosrt::base::Regs m = markers();
  EXPECT_EQ(r.si, m.si);
  EXPECT_EQ(r.di, m.di);
  EXPECT_EQ(r.bp, m.bp);
  EXPECT_EQ(r.sp, m.sp);
  EXPECT_EQ(r.cs, m.cs);
  EXPECT_EQ(r.ds, m.ds);
  EXPECT_EQ(r.ss, m.ss);
  EXPECT_EQ(r.ip, m.ip);
  EXPECT_EQ(r.flags, m.flags);
}

struct Results {
  uint16_t ax, bx, cx, dx, es;
};

// The five result registers as wanted, everything else as passed.
void expect_results(const dosrt::base::Regs& r, Results want) {
  EXPECT_EQ(r.ax, want.ax);
  EXPECT_EQ(r.bx, want.bx);
  EXPECT_EQ(r.cx, want.cx);
  EXPECT_EQ(r.dx, want.dx);
  EXPECT_EQ(r.es, want.es);
  expect_others_kept(r);
}

TEST_F(DriverService, TextValuePointsIntoTheLoadersArgumentText) {
  request({"a.qdr", "/Vol=10", "-mode:fast"});
  const dosrt::base::Regs r = call(0x0002, "mode");
  EXPECT_EQ(r.ax, 0x0002);
  EXPECT_EQ(r.cx, 1);
  EXPECT_EQ(r.dx, 0);
  EXPECT_EQ(r.es, guest_argument_text().seg);
  EXPECT_EQ(dosrt::base::memory().read_string({r.bx, r.es}), "fast");
  expect_others_kept(r);
}

TEST_F(DriverService, NamesOfAnyLength) {
  const std::string long_name(999, 'n');
  request({"a.qdr", "/" + long_name + "=7"});
  expect_results(call(0x0001, long_name), {7, 0, 1, 0, names_});
  // A name with no NUL in the first 1024 bytes is longer than any option word.
  expect_results(call(0x0001, std::string(1100, 'n'), false), {0, 0, 0, 0, names_});
}

TEST_F(DriverService, UnknownServiceChangesNoRegister) {
  request({"a.qdr", "/x"});
  for (uint16_t ah : {0x03, 0x51, 0xFF}) {
    dosrt::base::Regs r = markers();
    r.ax = uint16_t(ah << 8);
    driver_service(r);
    expect_results(r, {uint16_t(ah << 8), 0x2222, 0x3333, 0x4444, 0xBBBB});
  }
}

TEST_F(DriverService, FileLoadOfAMissingFileKeepsEsAndBx) {
  request({"a.qdr"});
  expect_results(call(0x0100, "no-such-file.bin"), {0xFFFF, 0, 0x3333, 0x4444, names_});
}

TEST_F(DriverService, InterruptPointsAtTheLoaderOnlyDuringTheInitCall) {
  request({"a.qdr"});
  uint16_t module = 0, largest = 0;
  ASSERT_EQ(dosrt::dos::allocate(0x30, &module, &largest), dosrt::dos::kOk);
  dosrt::base::Memory& m = dosrt::base::memory();
  m.write16(module, 0x104, 0x2000);
  m.write16(module, 0x116, 0x200);
  m.write16(module, 0x124, 0x220);
  m.write8(module, 0x220, '$');
  // xor ax,ax; mov es,ax; mov ax,[es:0146h] (the segment of vector 51h); retf
  const uint8_t code[] = {0x31, 0xC0, 0x8E, 0xC0, 0x26, 0xA1, 0x46, 0x01, 0xCB};
  m.write({0x200, module}, code, sizeof code);
  const dosrt::base::FarPtr before = dosrt::machine::get_vector(0x51);
  ASSERT_NE(before.seg, driver_service_stub().seg);
  EXPECT_EQ(run_init_entry(dosrt::base::ModuleHeader{module}), driver_service_stub().seg);
  EXPECT_EQ(dosrt::machine::get_vector(0x51), before);
}

}  // namespace

}  // namespace drvload
