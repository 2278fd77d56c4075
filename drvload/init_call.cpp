#include "drvload/init_call.h"

#include "dosrt/machine/execute.h"
#include "dosrt/machine/host_trap.h"
#include "drvload/driver_service.h"
#include "drvload/loader_memory.h"
#include "drvload/messages.h"

namespace drvload {

namespace {

constexpr uint16_t kInterruptsEnabled = 0xF202;

}  // namespace

uint16_t run_init_entry(const dosrt::base::ModuleHeader& header) {
  const dosrt::machine::HostTrapVector service(kDriverServiceVector, driver_service_stub(),
                                               dosrt::machine::kTrapDriverService, driver_service);
  module_title({header.title(), header.seg});
  // Nothing but the segments and the stack carries a value for the driver;
  // the loader keeps its own registers on the host side, out of its reach.
  dosrt::base::Regs regs;
  regs.cs = regs.ds = regs.es = header.seg;
  regs.ip = header.init_entry();
  regs.ss = loader_stack_segment();
  regs.sp = loader_stack_top();
  regs.flags = kInterruptsEnabled;
  dosrt::machine::far_call({header.init_entry(), header.seg}, regs);
  return regs.ax;
}

}  // namespace drvload
