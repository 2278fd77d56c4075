#include "dosrt/machine/device_state.h"

#include "dosrt/base/memory.h"
#include "dosrt/devices/pc.h"
#include "dosrt/host/clock.h"
#include "dosrt/machine/bios_data_area.h"
#include "dosrt/machine/bios_rom.h"
#include "dosrt/machine/layout.h"

namespace dosrt::machine {

namespace {

constexpr uint16_t kSeg = layout::kVarsSeg, kAt = layout::kVarDevices;
constexpr uint8_t kVersion = 2;
constexpr uint16_t kControllers = kAt + 3, kCounters = kAt + 11, kSystemPort = kAt + 20, kClock = kAt + 21;

// The record's version, 0 when there is none.
uint8_t record_version() {
  const base::Memory& m = base::memory();
  return m.read8(kSeg, kAt) == 'D' && m.read8(kSeg, kAt + 1) == 'V' ? m.read8(kSeg, kAt + 2) : 0;
}

void restore_devices() {
  const devices::Pc& pc = devices::pc();
  pc.power_on();
  const uint8_t version = record_version();
  if (version == 0 || version > kVersion) return;
  const base::Memory& m = base::memory();
  for (int chip = 0; chip < 2; ++chip) {
    const uint16_t at = uint16_t(kControllers + 4 * chip);
    const uint8_t flags = m.read8(kSeg, uint16_t(at + 3));
    pc.controllers.restore(chip, {m.read8(kSeg, at), m.read8(kSeg, uint16_t(at + 1)), m.read8(kSeg, uint16_t(at + 2)),
                                  bool(flags & 1), bool(flags & 2)});
  }
  for (int n = 0; n < 3; ++n) {
    const uint16_t at = uint16_t(kCounters + 3 * n);
    const uint8_t flags = m.read8(kSeg, at);
    const uint16_t count = m.read16(kSeg, uint16_t(at + 1));
    pc.timer.program(n, {uint8_t(flags & 7), uint8_t(flags >> 3 & 3), bool(flags & 0x20),
                         count ? count : 0x10000u, bool(flags & 0x40)});
  }
  pc.system_port.write(devices::SystemPort::kPort, m.read8(kSeg, kSystemPort));
  if (version >= 2) pc.clock.set_registers(m.read8(kSeg, kClock), m.read8(kSeg, kClock + 1));
}

// The real-time clock shows the host's date and time from now on.
void set_clock_from_host() {
  const host::Date d = host::get_date();
  const host::Time t = host::get_time();
  devices::pc().clock.set_clock({d.year, d.month, d.day, d.weekday, t.hour, t.minute, t.second, t.hundredths});
  devices::pc().clock.set_base_memory(BiosDataArea{}.memory_kib());
}

// The tick count and midnight flag as the BIOS sets them at power-on: the
// time of day of the host's clock (DOSRT_CLOCK when set) in ticks.
void set_ticks_from_clock() {
  constexpr uint32_t kHundredthsPerDay = 24 * 60 * 60 * 100;
  const host::Time t = host::get_time();
  const uint32_t hundredths = ((t.hour * 60u + t.minute) * 60u + t.second) * 100u + t.hundredths;
  const BiosDataArea bda;
  bda.set_tick_count(uint32_t(uint64_t(hundredths) * bda::kTicksPerDay / kHundredthsPerDay));
  bda.set_midnight(0);
}

}  // namespace

void start_hardware() {
  // A machine saved before the chips kept their record has no timer handler
  // behind vector 08h, nothing to end its interrupts.
  if (record_version() == 0) bios_rom::install_into_older_machine();
  restore_devices();
  set_clock_from_host();
  set_ticks_from_clock();
}

void save_device_state() {
  const devices::Pc& pc = devices::pc();
  base::Memory& m = base::memory();
  // The tick is set again by the next run; a saved machine holds none, so
  // that two runs that did the same save the same bytes.
  const BiosDataArea bda;
  bda.set_tick_count(0);
  bda.set_midnight(0);
  m.write8(kSeg, kAt, 'D');
  m.write8(kSeg, kAt + 1, 'V');
  m.write8(kSeg, kAt + 2, kVersion);
  for (int chip = 0; chip < 2; ++chip) {
    const uint16_t at = uint16_t(kControllers + 4 * chip);
    const auto s = pc.controllers.setup(chip);
    m.write8(kSeg, at, s.vector_base);
    m.write8(kSeg, uint16_t(at + 1), s.cascade);
    m.write8(kSeg, uint16_t(at + 2), s.mask);
    m.write8(kSeg, uint16_t(at + 3), uint8_t((s.level ? 1 : 0) | (s.auto_eoi ? 2 : 0)));
  }
  for (int n = 0; n < 3; ++n) {
    const uint16_t at = uint16_t(kCounters + 3 * n);
    const auto p = pc.timer.programming(n);
    m.write8(kSeg, at, uint8_t(p.mode | p.access << 3 | (p.bcd ? 0x20 : 0) | (p.loaded ? 0x40 : 0)));
    m.write16(kSeg, uint16_t(at + 1), uint16_t(p.count));
  }
  m.write8(kSeg, kSystemPort, pc.system_port.kept());
  m.write8(kSeg, kClock, pc.clock.register_a());
  m.write8(kSeg, kClock + 1, pc.clock.register_b());
}

}  // namespace dosrt::machine
