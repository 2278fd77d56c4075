// Interrupt 21h and 20h for x86 code: decodes the registers, calls the same
// DOS services the programs use, and turns their error codes into carry and AX.
#include "dosrt/dos/int21.h"

#include <cstdio>
#include <string>
#include <vector>

#include "dosrt/dos/clock.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/files.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/execute.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/interrupts.h"

namespace dosrt::dos {

namespace {

// The version reported by function 30h.
constexpr uint8_t kVersionMajor = 5, kVersionMinor = 0;
// The drive function 19h reports (0 = A:); paths without a drive are the host's own.
constexpr uint8_t kDefaultDrive = 2;
// The longest path a caller may pass, without its terminating NUL.
constexpr size_t kMaxPath = 255;

void succeed(Regs& r) { r.set_carry(false); }

void fail(Regs& r, Error e) {
  r.ax = e;
  r.set_carry(true);
}

void finish(Regs& r, Error e) {
  if (e == kOk) succeed(r);
  else fail(r, e);
}

FarPtr ds_dx(const Regs& r) { return {r.dx, r.ds}; }

// The NUL-terminated path at DS:DX; false when it has no end within kMaxPath.
bool guest_path(const Regs& r, std::string& path) {
  path = memory().read_string(ds_dx(r), kMaxPath + 1);
  return path.size() <= kMaxPath;
}

void console_out(uint8_t c) { console_write(1, &c, 1); }

void fn_char_out(Regs& r) {  // 02h
  console_out(r.dl());
  r.set_al(r.dl());
}

void fn_direct_console(Regs& r) {  // 06h: output; input finds no key waiting
  if (r.dl() == 0xFF) {
    r.set_al(0);
    r.flags |= kZero;
    return;
  }
  console_out(r.dl());
  r.set_al(r.dl());
}

void fn_print_string(Regs& r) {  // 09h
  print_dollar(ds_dx(r));
  r.set_al('$');
}

void fn_current_drive(Regs& r) { r.set_al(kDefaultDrive); }  // 19h

void fn_set_vector(Regs& r) { set_vector(r.al(), ds_dx(r)); }  // 25h

void fn_get_date(Regs& r) {  // 2Ah
  Date d = get_date();
  r.cx = d.year;
  r.set_dh(d.month);
  r.set_dl(d.day);
  r.set_al(d.weekday);
}

void fn_get_time(Regs& r) {  // 2Ch
  Time t = get_time();
  r.set_ch(t.hour);
  r.set_cl(t.minute);
  r.set_dh(t.second);
  r.set_dl(t.hundredths);
}

void fn_version(Regs& r) {  // 30h
  r.set_al(kVersionMajor);
  r.set_ah(kVersionMinor);
  r.bx = 0;
  r.cx = 0;
}

void fn_get_vector(Regs& r) {  // 35h
  FarPtr v = get_vector(r.al());
  r.es = v.seg;
  r.bx = v.off;
}

void fn_create(Regs& r) {  // 3Ch
  std::string path;
  uint16_t handle = 0;
  if (!guest_path(r, path)) return fail(r, kPathNotFound);
  Error e = create(path.c_str(), r.cx, &handle);
  if (e == kOk) r.ax = handle;
  finish(r, e);
}

void fn_open(Regs& r) {  // 3Dh
  std::string path;
  uint16_t handle = 0;
  if (!guest_path(r, path)) return fail(r, kPathNotFound);
  Error e = open(path.c_str(), r.al(), &handle);
  if (e == kOk) r.ax = handle;
  finish(r, e);
}

void fn_close(Regs& r) { finish(r, close(r.bx)); }  // 3Eh

void fn_read(Regs& r) {  // 3Fh
  std::vector<uint8_t> buffer(r.cx);
  size_t got = 0;
  Error e = read(r.bx, buffer.data(), buffer.size(), &got);
  if (e == kOk) {
    memory().write(ds_dx(r), buffer.data(), got);
    r.ax = uint16_t(got);
  }
  finish(r, e);
}

void fn_write(Regs& r) {  // 40h
  std::vector<uint8_t> buffer(r.cx);
  memory().read(ds_dx(r), buffer.data(), buffer.size());
  if (r.bx == 1 || r.bx == 2) {
    console_write(r.bx, buffer.data(), buffer.size());
    r.ax = r.cx;
    return succeed(r);
  }
  size_t put = 0;
  Error e = write(r.bx, buffer.data(), buffer.size(), &put);
  if (e == kOk) r.ax = uint16_t(put);
  finish(r, e);
}

void fn_remove(Regs& r) {  // 41h
  std::string path;
  if (!guest_path(r, path)) return fail(r, kPathNotFound);
  finish(r, remove(path.c_str()));
}

void fn_seek(Regs& r) {  // 42h: CX:DX is a signed offset
  if (r.al() > kSeekEnd) return fail(r, kInvalidFunction);
  int64_t offset = int32_t((uint32_t(r.cx) << 16) | r.dx);
  int64_t position = 0;
  Error e = seek(r.bx, offset, r.al(), &position);
  if (e == kOk) {
    r.ax = uint16_t(position);
    r.dx = uint16_t(uint64_t(position) >> 16);
  }
  finish(r, e);
}

void fn_allocate(Regs& r) {  // 48h
  uint16_t segment = 0, largest = 0;
  Error e = allocate(r.bx, &segment, &largest);
  if (e == kOk) r.ax = segment;
  else r.bx = largest;
  finish(r, e);
}

void fn_free(Regs& r) { finish(r, free_block(r.es)); }  // 49h

void fn_resize(Regs& r) {  // 4Ah
  uint16_t largest = 0;
  Error e = resize(r.es, r.bx, &largest);
  if (e != kOk) r.bx = largest;
  finish(r, e);
}

void fn_exit(Regs& r) { terminate(r.al()); }  // 4Ch

void fn_strategy(Regs& r) {  // 58h: 00h get, 01h set
  if (r.al() == 0) {
    r.ax = get_strategy();
    return succeed(r);
  }
  if (r.al() == 1) return finish(r, set_strategy(r.bx));
  fail(r, kInvalidFunction);
}

void fn_get_psp(Regs& r) { r.bx = current_psp(); }  // 62h

struct Function {
  uint8_t ah;
  void (*run)(Regs&);
  const char* what;
};

constexpr Function kFunctions[] = {
    {0x02, fn_char_out, "character output"},
    {0x06, fn_direct_console, "direct console output"},
    {0x09, fn_print_string, "print string"},
    {0x19, fn_current_drive, "current drive"},
    {0x25, fn_set_vector, "set interrupt vector"},
    {0x2A, fn_get_date, "get date"},
    {0x2C, fn_get_time, "get time"},
    {0x30, fn_version, "DOS version"},
    {0x35, fn_get_vector, "get interrupt vector"},
    {0x3C, fn_create, "create file"},
    {0x3D, fn_open, "open file"},
    {0x3E, fn_close, "close file"},
    {0x3F, fn_read, "read file"},
    {0x40, fn_write, "write file"},
    {0x41, fn_remove, "delete file"},
    {0x42, fn_seek, "move file pointer"},
    {0x48, fn_allocate, "allocate memory"},
    {0x49, fn_free, "free memory"},
    {0x4A, fn_resize, "resize memory block"},
    {0x4C, fn_exit, "terminate"},
    {0x58, fn_strategy, "allocation strategy"},
    {0x62, fn_get_psp, "get PSP"},
};

const Function* find_function(uint8_t ah) {
  for (const Function& f : kFunctions)
    if (f.ah == ah) return &f;
  return nullptr;
}

void int21(Regs& regs) {
  const Function* f = find_function(regs.ah());
  if (trace_enabled())
    std::fprintf(stderr, "dosrt: trace: int 21h AH=%02Xh %s\n", regs.ah(),
                 f ? f->what : "(not supported: carry set, AX=1)");
  if (!f) return fail(regs, kInvalidFunction);
  f->run(regs);
}

void int20(Regs&) {
  if (trace_enabled()) std::fprintf(stderr, "dosrt: trace: int 20h terminate\n");
  terminate(0);
}

void unused_vector(Regs&) {}

}  // namespace

void register_dos_services() {
  set_host_service(kTrapInt21, int21);
  set_host_service(kTrapInt20, int20);
  set_host_service(kTrapIret, unused_vector);
}

}  // namespace dosrt::dos
