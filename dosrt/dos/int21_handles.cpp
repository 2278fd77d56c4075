// Interrupt 21h: files by handle.
#include <string>
#include <vector>

#include "dosrt/dos/handles.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"

namespace dosrt::dos::int21 {

void fn_create(base::Regs& r) {  // 3Ch
  std::string path;
  uint16_t handle = 0;
  if (!guest_path(ds_dx(r), path)) return fail(r, kPathNotFound);
  Error e = create(path.c_str(), r.cx, &handle);
  if (e == kOk) r.ax = handle;
  finish(r, e);
}

void fn_open(base::Regs& r) {  // 3Dh
  std::string path;
  uint16_t handle = 0;
  if (!guest_path(ds_dx(r), path)) return fail(r, kPathNotFound);
  Error e = open(path.c_str(), r.al(), &handle);
  if (e == kOk) r.ax = handle;
  finish(r, e);
}

void fn_close(base::Regs& r) { finish(r, close(r.bx)); }  // 3Eh

void fn_read(base::Regs& r) {  // 3Fh
  std::vector<uint8_t> buffer(r.cx);
  size_t got = 0;
  Error e = read(r.bx, buffer.data(), buffer.size(), &got);
  if (e == kOk) {
    base::memory().write(ds_dx(r), buffer.data(), got);
    r.ax = uint16_t(got);
  }
  finish(r, e);
}

void fn_write(base::Regs& r) {  // 40h
  std::vector<uint8_t> buffer(r.cx);
  base::memory().read(ds_dx(r), buffer.data(), buffer.size());
  size_t put = 0;
  Error e = write(r.bx, buffer.data(), buffer.size(), &put);
  if (e == kOk) r.ax = uint16_t(put);
  finish(r, e);
}

void fn_seek(base::Regs& r) {  // 42h: CX:DX is a signed offset; DX:AX may come back before the start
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

void fn_duplicate(base::Regs& r) {  // 45h
  uint16_t copy = 0;
  Error e = duplicate(r.bx, &copy);
  if (e == kOk) r.ax = copy;
  finish(r, e);
}

void fn_force_duplicate(base::Regs& r) { finish(r, force_duplicate(r.bx, r.cx)); }  // 46h

void fn_file_date_time(base::Regs& r) {  // 57h: 00h get into CX (time) and DX (date), 01h set from them
  if (r.al() == 1) return finish(r, set_file_date_time(r.bx, r.dx, r.cx));
  if (r.al() != 0) return fail(r, kInvalidFunction);
  uint16_t date = 0, time = 0;
  Error e = file_date_time(r.bx, &date, &time);
  if (e == kOk) {
    r.cx = time;
    r.dx = date;
  }
  finish(r, e);
}

void fn_create_unique(base::Regs& r) {  // 5Ah: DS:DX the folder, which gets the new name appended
  std::string folder, name;
  uint16_t handle = 0;
  if (!guest_path(ds_dx(r), folder)) return fail(r, kPathNotFound);
  Error e = create_unique(folder.c_str(), r.cx, &handle, &name);
  if (e != kOk) return fail(r, e);
  base::memory().write_string(ds_dx(r) + uint16_t(folder.size()), name);
  r.ax = handle;
  succeed(r);
}

void fn_create_new(base::Regs& r) {  // 5Bh
  std::string path;
  uint16_t handle = 0;
  if (!guest_path(ds_dx(r), path)) return fail(r, kPathNotFound);
  Error e = create_new(path.c_str(), r.cx, &handle);
  if (e == kOk) r.ax = handle;
  finish(r, e);
}

}  // namespace dosrt::dos::int21
