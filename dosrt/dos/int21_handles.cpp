// Interrupt 21h: files by handle.
#include <string>
#include <vector>

#include "dosrt/dos/console.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"

namespace dosrt::dos::int21 {

void fn_create(Regs& r) {  // 3Ch
  std::string path;
  uint16_t handle = 0;
  if (!guest_path(ds_dx(r), path)) return fail(r, kPathNotFound);
  Error e = create(path.c_str(), r.cx, &handle);
  if (e == kOk) r.ax = handle;
  finish(r, e);
}

void fn_open(Regs& r) {  // 3Dh
  std::string path;
  uint16_t handle = 0;
  if (!guest_path(ds_dx(r), path)) return fail(r, kPathNotFound);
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

void fn_seek(Regs& r) {  // 42h: CX:DX is a signed offset; DX:AX may come back before the start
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

void fn_ioctl(Regs& r) {  // 44h: subfunction 00h, device information
  if (r.al() != 0) return fail(r, kInvalidFunction);
  uint16_t info = 0;
  Error e = device_info(r.bx, &info);
  if (e == kOk) r.dx = info;
  finish(r, e);
}

}  // namespace dosrt::dos::int21
