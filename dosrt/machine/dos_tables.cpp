#include "dosrt/machine/dos_tables.h"

#include <cstring>

#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/layout.h"

namespace dosrt::machine {

namespace {

constexpr uint16_t kSeg = layout::kVarsSeg;
constexpr uint16_t kBase = layout::kVarDosTables;

constexpr uint16_t kCriticalError = kBase + 0x00;
constexpr uint16_t kInDos = kBase + 0x01;
constexpr uint16_t kBreak = kBase + 0x02;
constexpr uint16_t kVerify = kBase + 0x03;
constexpr uint16_t kCodePage = kBase + 0x04;
constexpr uint16_t kDbcs932 = kBase + 0x08;
constexpr uint16_t kDbcsNone = kBase + 0x0E;
constexpr uint16_t kCaseMap = kBase + 0x10;
constexpr uint16_t kDeviceReturn = kBase + 0x15;
constexpr uint16_t kListOfLists = kBase + 0x30;
constexpr uint16_t kListBefore = 0x0C;  // bytes of fields before its start
constexpr uint16_t kListSize = 0x47;
constexpr uint16_t kFirstDevice = kListOfLists + 0x48;

// Fields of the list of lists, from its start.
enum ListField : uint16_t {
  kRetryCount = uint16_t(-0x0C),
  kRetryDelay = uint16_t(-0x0A),
  kCurrentBuffer = uint16_t(-0x08),
  kConInput = uint16_t(-0x04),
  kFirstMcb = uint16_t(-0x02),
  kDriveParameters = 0x00,
  kFileTables = 0x04,
  kClockDevice = 0x08,
  kConDevice = 0x0C,
  kSectorBytes = 0x10,
  kBufferInfo = 0x12,
  kCurrentFolders = 0x16,
  kFcbTables = 0x1A,
  kProtectedFcbs = 0x1E,
  kBlockDevices = 0x20,
  kLastDrive = 0x21,
  kNulDevice = 0x22,
  kJoinedDrives = 0x34,
  kBuffersX = 0x3F,
  kBuffersY = 0x41,
  kListBootDrive = 0x43,
  kCpu386 = 0x44,
  kExtendedMemory = 0x45,
};

// A character device's header: the next header (far), attribute word,
// strategy and interrupt entries, and its name blank-padded to 8.
constexpr uint16_t kDeviceHeaderSize = 18;
struct Device {
  const char* name;
  uint16_t attribute;
};
constexpr Device kNul{"NUL", 0x8004};
constexpr Device kChain[] = {{"CON", 0x8013}, {"AUX", 0x8000}, {"PRN", 0xA0C0}, {"CLOCK$", 0x8008}};
constexpr uint16_t kDeviceCount = sizeof kChain / sizeof kChain[0];

static_assert(kListOfLists - kListBefore >= kDeviceReturn + 1);
static_assert(kListOfLists + kListSize <= kFirstDevice);
static_assert(kFirstDevice + kDeviceCount * kDeviceHeaderSize <= kBase + layout::kDosTablesSize);

constexpr base::FarPtr kEndOfChain{0xFFFF, 0xFFFF};
constexpr uint8_t kRetf = 0xCB;
constexpr uint8_t kDbcsRanges[] = {0x81, 0x9F, 0xE0, 0xFC, 0x00, 0x00};

void write_device(uint16_t at, const Device& d, base::FarPtr next) {
  base::Memory& m = base::memory();
  m.write_far(kSeg, at, next);
  m.write16(kSeg, uint16_t(at + 4), d.attribute);
  m.write16(kSeg, uint16_t(at + 6), kDeviceReturn);
  m.write16(kSeg, uint16_t(at + 8), kDeviceReturn);
  char name[8];
  std::memset(name, ' ', sizeof name);
  std::memcpy(name, d.name, std::strlen(d.name));
  m.write(base::FarPtr{uint16_t(at + 10), kSeg}, name, sizeof name);
}

base::FarPtr device_at(uint16_t i) { return {uint16_t(kFirstDevice + i * kDeviceHeaderSize), kSeg}; }

void write_device_chain() {
  write_device(kListOfLists + kNulDevice, kNul, device_at(0));
  for (uint16_t i = 0; i < kDeviceCount; ++i)
    write_device(device_at(i).off, kChain[i], i + 1 < kDeviceCount ? device_at(uint16_t(i + 1)) : kEndOfChain);
}

void write_list_of_lists() {
  base::Memory& m = base::memory();
  m.fill(base::FarPtr{uint16_t(kListOfLists - kListBefore), kSeg}, 0, kListBefore + kListSize);
  auto at = [](ListField f) { return uint16_t(kListOfLists + f); };
  m.write16(kSeg, at(kRetryCount), 3);
  m.write16(kSeg, at(kRetryDelay), 1);
  m.write_far(kSeg, at(kCurrentBuffer), kEndOfChain);
  m.write16(kSeg, at(kConInput), 0);
  m.write16(kSeg, at(kFirstMcb), layout::RuntimeVars{}.first_mcb());
  // The machine has no disk drivers, file tables or buffers in its memory.
  for (ListField f : {kDriveParameters, kFileTables, kBufferInfo, kCurrentFolders, kFcbTables})
    m.write_far(kSeg, at(f), kEndOfChain);
  m.write_far(kSeg, at(kClockDevice), device_at(kDeviceCount - 1));
  m.write_far(kSeg, at(kConDevice), device_at(0));
  m.write16(kSeg, at(kSectorBytes), 512);
  m.write8(kSeg, at(kBlockDevices), 0);
  m.write8(kSeg, at(kLastDrive), 26);
  m.write8(kSeg, at(kJoinedDrives), 0);
  m.write16(kSeg, at(kBuffersX), 15);
  m.write16(kSeg, at(kBuffersY), 0);
  m.write8(kSeg, at(kListBootDrive), kBootDrive);
  m.write8(kSeg, at(kCpu386), 0);
  m.write16(kSeg, at(kExtendedMemory), 0);
}

}  // namespace

base::FarPtr list_of_lists() { return {kListOfLists, kSeg}; }
base::FarPtr in_dos_flag() { return {kInDos, kSeg}; }
base::FarPtr lead_byte_table(bool dbcs) { return {dbcs ? kDbcs932 : kDbcsNone, kSeg}; }
base::FarPtr case_map_routine() { return {kCaseMap, kSeg}; }

void raise_in_dos() { base::memory().write8(kSeg, kInDos, uint8_t(base::memory().read8(kSeg, kInDos) + 1)); }
void lower_in_dos() {
  const uint8_t level = base::memory().read8(kSeg, kInDos);
  if (level) base::memory().write8(kSeg, kInDos, uint8_t(level - 1));
}
void clear_in_dos() { base::memory().write8(kSeg, kInDos, 0); }

bool break_checking() { return base::memory().read8(kSeg, kBreak) != 0; }
void set_break_checking(bool on) { base::memory().write8(kSeg, kBreak, on); }
bool verify_writes() { return base::memory().read8(kSeg, kVerify) != 0; }
void set_verify_writes(bool on) { base::memory().write8(kSeg, kVerify, on); }

uint16_t active_code_page() {
  const uint16_t set = base::memory().read16(kSeg, kCodePage);
  return set ? set : kSystemCodePage;
}
void set_active_code_page(uint16_t code_page) {
  base::memory().write16(kSeg, kCodePage, code_page == kSystemCodePage ? 0 : code_page);
}

void write_dos_tables() {
  base::Memory& m = base::memory();
  m.write8(kSeg, kCriticalError, 0);
  m.write(base::FarPtr{kDbcs932, kSeg}, kDbcsRanges, sizeof kDbcsRanges);
  m.write16(kSeg, kDbcsNone, 0);
  m.write16(kSeg, kCaseMap, uint16_t(kHostTrapOpcode0 | (kHostTrapOpcode1 << 8)));
  m.write16(kSeg, uint16_t(kCaseMap + 2), kTrapCaseMap);
  m.write8(kSeg, uint16_t(kCaseMap + 4), kRetf);
  m.write8(kSeg, kDeviceReturn, kRetf);
  write_list_of_lists();
  write_device_chain();
}

}  // namespace dosrt::machine
