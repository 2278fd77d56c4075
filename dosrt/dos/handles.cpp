// The handle level of the DOS file services: the process's handle table.
#include "dosrt/dos/handles.h"

#include <cerrno>
#include <ctime>

#include "dosrt/base/characters.h"
#include "dosrt/dos/clock.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/devices.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/file_errors.h"
#include "dosrt/dos/file_time.h"
#include "dosrt/host/attributes.h"
#include "dosrt/host/drives.h"
#include "dosrt/host/host_files.h"

namespace dosrt::dos {

namespace {

// DOS gives a process 20 handles; 0 to 4 are its devices.
constexpr uint16_t kHandles = 20;
constexpr uint16_t kFirstFileHandle = 5;

// The standard handles follow what the host gives the process; a device
// opened by name (or handles 3 and 4) is the device itself.
enum class Kind : uint8_t { kClosed, kStdin, kStdout, kStderr, kDevice, kFile };

struct Handle {
  Kind kind = Kind::kClosed;
  int fd = -1;
  uint8_t access = kRead;
  // DOS moves a file's pointer before its start without complaint and fails
  // the reads and writes there; the host cannot, so such a position is kept
  // here (negative) while the host's stays where it was.
  int64_t before_start = 0;
  char drive = 0;        // the drive its path named, 0 for the current drive
  bool written = false;  // since it was opened
  Device device = Device::kNone;  // for kDevice
  uint16_t info = 0;              // for kDevice: its device information word
  bool raw = false;               // a device set to binary mode (44h 01h)
};

struct HandleTable {
  Handle slots[kHandles];
  HandleTable() { reset_devices(); }
  void reset_devices() {
    slots[0].kind = Kind::kStdin;
    slots[1].kind = Kind::kStdout;
    slots[2].kind = Kind::kStderr;
    slots[3] = device_handle(Device::kAux);
    slots[4] = device_handle(Device::kPrn);
  }
  static Handle device_handle(Device device) {
    Handle h;
    h.kind = Kind::kDevice;
    h.device = device;
    h.info = device_word(device);
    return h;
  }
};

HandleTable g_table;

Handle* lookup(uint16_t handle) {
  if (handle >= kHandles || g_table.slots[handle].kind == Kind::kClosed) return nullptr;
  return &g_table.slots[handle];
}

}  // namespace

Error adopt_host_file(int fd, uint8_t access, uint16_t* handle) {
  for (uint16_t h = kFirstFileHandle; h < kHandles; ++h) {
    if (g_table.slots[h].kind != Kind::kClosed) continue;
    g_table.slots[h] = Handle{Kind::kFile, fd, access};
    *handle = h;
    return kOk;
  }
  host::close_file(fd);
  return kTooManyOpenFiles;
}

namespace {

// The drive a path names, 0 for none.
char drive_of(const char* path) {
  const char letter = base::ascii_upper(path[0]);
  return letter >= 'A' && letter <= 'Z' && path[1] == ':' ? letter : 0;
}

bool table_full() {
  for (uint16_t h = kFirstFileHandle; h < kHandles; ++h)
    if (g_table.slots[h].kind == Kind::kClosed) return false;
  return true;
}

// Opens a device into the first free handle.
Error open_device(Device device, uint8_t access, uint16_t* handle) {
  for (uint16_t h = kFirstFileHandle; h < kHandles; ++h) {
    if (g_table.slots[h].kind != Kind::kClosed) continue;
    g_table.slots[h] = HandleTable::device_handle(device);
    g_table.slots[h].access = access;
    *handle = h;
    return kOk;
  }
  return kTooManyOpenFiles;
}

Error open_unrecorded(const char* path, uint8_t mode, uint16_t* handle) {
  uint8_t access = mode & 7;
  if (access > kReadWrite) return kInvalidAccess;
  if (table_full()) return kTooManyOpenFiles;
  Device device;
  if (Error e = device_named(path, &device)) return e;
  if (device != Device::kNone) return open_device(device, access, handle);
  host::Access how = access == kRead ? host::Access::kRead : access == kWrite ? host::Access::kWrite : host::Access::kReadWrite;
  int fd;
  if (int err = host::open_file(path, how, &fd)) return error_from_errno(err, FileOp::kOpen);
  Error e = adopt_host_file(fd, access, handle);
  if (e == kOk) g_table.slots[*handle].drive = drive_of(path);
  return e;
}

// 3Ch and 5Bh: a device name opens the device, as DOS looks for devices first.
Error create_unrecorded(const char* path, uint16_t attribute, bool only_new, uint16_t* handle) {
  if (table_full()) return kTooManyOpenFiles;
  Device device;
  if (Error e = device_named(path, &device)) return e;
  if (device != Device::kNone) return open_device(device, kReadWrite, handle);
  const bool read_only = (attribute & kReadOnly) != 0;
  int fd;
  if (only_new) {
    if (int err = host::create_new_file(path, read_only, &fd))
      return err == EEXIST ? kFileExists : error_from_errno(err, FileOp::kCreate);
  } else if (int err = host::create_file(path, read_only, &fd)) {
    return error_from_errno(err, FileOp::kCreate);
  }
  Error e = adopt_host_file(fd, kReadWrite, handle);
  if (e == kOk) g_table.slots[*handle].drive = drive_of(path);
  return e;
}

// A failure the DOS layer decides itself is kept as well, without a host error.
Error recorded(Error e, FileOp op) {
  if (e != kOk && last_host_failure().dos == kOk) keep_host_failure({0, e, op});
  return e;
}

}  // namespace

Error open(const char* path, uint8_t mode, uint16_t* handle) {
  forget_host_failure();
  return recorded(open_unrecorded(path, mode, handle), FileOp::kOpen);
}

Error create(const char* path, uint16_t attribute, uint16_t* handle) {
  forget_host_failure();
  return recorded(create_unrecorded(path, attribute, false, handle), FileOp::kCreate);
}

Error create_new(const char* path, uint16_t attribute, uint16_t* handle) {
  forget_host_failure();
  return recorded(create_unrecorded(path, attribute, true, handle), FileOp::kCreate);
}

namespace {

// Names for create_unique: eight hexadecimal digits that start from the
// clock and count on while a name is taken.
std::string unique_name(uint32_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string name(8, '0');
  for (int i = 7; i >= 0; --i, n >>= 4) name[size_t(i)] = kDigits[n & 15];
  return name;
}

constexpr int kUniqueTries = 1000;

// Whether a path's last character is a separator (a 5Ch that ends a
// double-byte character is not).
bool ends_in_separator(const std::string& path) {
  bool separator = false;
  for (size_t i = 0; i < path.size();) {
    const size_t n = base::sjis_char_length(path.data(), i, path.size());
    separator = n == 1 && base::is_path_separator(path[i]);
    i += n;
  }
  return separator;
}

}  // namespace

Error create_unique(const char* folder, uint16_t attribute, uint16_t* handle, std::string* name) {
  std::string prefix = folder;
  const bool ends_in_folder = prefix.empty() || prefix.back() == ':' || ends_in_separator(prefix);
  if (!ends_in_folder) prefix.push_back('\\');
  const Time t = get_time();
  uint32_t seed = uint32_t(((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths);
  for (int i = 0; i < kUniqueTries; ++i) {
    *name = unique_name(seed + uint32_t(i));
    Error e = create_new((prefix + *name).c_str(), attribute, handle);
    if (e != kFileExists) {
      *name = prefix.substr(std::string(folder).size()) + *name;
      return e;
    }
  }
  return kAccessDenied;
}

Error duplicate(uint16_t handle, uint16_t* copy) {
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  for (uint16_t slot = 0; slot < kHandles; ++slot)
    if (g_table.slots[slot].kind == Kind::kClosed) return force_duplicate(handle, *copy = slot);
  return kTooManyOpenFiles;
}

Error force_duplicate(uint16_t handle, uint16_t target) {
  Handle* h = lookup(handle);
  if (!h || target >= kHandles) return kInvalidHandle;
  if (target == handle) return kOk;
  Handle copy = *h;
  if (h->kind == Kind::kFile) {
    if (int err = host::duplicate_file(h->fd, &copy.fd)) return error_from_errno(err, FileOp::kOpen);
  }
  if (g_table.slots[target].kind != Kind::kClosed) close(target);
  g_table.slots[target] = copy;
  return kOk;
}

Error file_date_time(uint16_t handle, uint16_t* date, uint16_t* time) {
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  int64_t mtime = 0;
  if (h->kind != Kind::kFile)
    mtime = int64_t(std::time(nullptr));
  else if (int err = host::file_mtime(h->fd, &mtime))
    return error_from_errno(err, FileOp::kSeek);
  pack_date_time(mtime, date, time);
  return kOk;
}

Error set_file_date_time(uint16_t handle, uint16_t date, uint16_t time) {
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  if (h->kind != Kind::kFile) return kOk;
  int err = host::set_file_mtime(h->fd, unpack_date_time(date, time));
  return err ? error_from_errno(err, FileOp::kWrite) : kOk;
}

Error close(uint16_t handle) {
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  Error result = kOk;
  if (h->kind == Kind::kFile && host::close_file(h->fd) != 0) result = kWriteFault;
  *h = Handle{};
  return result;
}

namespace {

// The console's input is the host's standard input; what was written waits
// no longer.
Error read_console(void* buffer, size_t n, size_t* got) {
  console_flush();
  int err = host::read_available(0, buffer, n, got);
  return err ? error_from_errno(err, FileOp::kRead) : kOk;
}

}  // namespace

Error read(uint16_t handle, void* buffer, size_t n, size_t* got) {
  *got = 0;
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  switch (h->kind) {
    case Kind::kStdin:
      return read_console(buffer, n, got);
    case Kind::kFile: {
      if (h->access == kWrite || h->before_start < 0) return kAccessDenied;
      int err = host::read_file(h->fd, buffer, n, got);
      return err ? error_from_errno(err, FileOp::kRead) : kOk;
    }
    case Kind::kDevice:
      return h->device == Device::kCon ? read_console(buffer, n, got) : kOk;  // the others have nothing to read
    default:
      return kOk;  // output handles read as the end
  }
}

Error write(uint16_t handle, const void* buffer, size_t n, size_t* put) {
  *put = 0;
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  switch (h->kind) {
    case Kind::kStdout:
    case Kind::kStderr:
      console_write(h->kind == Kind::kStdout ? 1 : 2, buffer, n);
      *put = n;
      return kOk;
    case Kind::kFile: {
      if (h->access == kRead || h->before_start < 0) return kAccessDenied;
      h->written = true;
      int err = host::write_file(h->fd, buffer, n, put);
      return err ? error_from_errno(err, FileOp::kWrite) : kOk;
    }
    case Kind::kDevice:
      if (h->device == Device::kCon) console_write(1, buffer, n);
      *put = n;  // NUL, and AUX and PRN with no port behind them, take it all
      return kOk;
    default:
      *put = n;  // standard input swallows what is written
      return kOk;
  }
}

namespace {

// Where a seek from whence leads as DOS counts, for a target the host refused
// or a pointer already before the start: the kept position, the host's
// position or its length, plus the offset.
Error seek_target(const Handle& h, int64_t offset, uint8_t whence, int64_t* target) {
  int64_t base = 0;
  int err = 0;
  if (whence == kSeekCur && h.before_start < 0) base = h.before_start;
  else if (whence == kSeekCur) err = host::seek_file(h.fd, 0, kSeekCur, &base);
  else if (whence == kSeekEnd) err = host::file_size(h.fd, &base);
  *target = base + offset;
  return err ? error_from_errno(err, FileOp::kSeek) : kOk;
}

}  // namespace

Error seek(uint16_t handle, int64_t offset, uint8_t whence, int64_t* position) {
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  if (whence > kSeekEnd) return kInvalidFunction;
  if (h->kind != Kind::kFile) {
    *position = 0;
    return kOk;
  }
  if (h->before_start == 0 || whence != kSeekCur) {
    int err = host::seek_file(h->fd, offset, whence, position);
    if (err == 0) h->before_start = 0;
    if (err != EINVAL) return err ? error_from_errno(err, FileOp::kSeek) : kOk;
  }
  int64_t target = 0;
  if (Error e = seek_target(*h, offset, whence, &target)) return e;
  if (target >= 0) {
    h->before_start = 0;
    int err = host::seek_file(h->fd, target, kSeekSet, position);
    return err ? error_from_errno(err, FileOp::kSeek) : kOk;
  }
  h->before_start = target;
  *position = target;
  return kOk;
}

Error copy_data(uint16_t source, uint16_t destination, uint64_t n, void* buffer, size_t size, uint64_t* moved,
                bool* write_failed, CopyTarget target) {
  *moved = 0;
  bool writer = false;
  if (write_failed) *write_failed = false;
  Handle* from = lookup(source);
  Handle* to = lookup(destination);
  if (!from || !to || from->kind != Kind::kFile || to->kind != Kind::kFile) return kInvalidHandle;
  if (from->access == kWrite || to->access == kRead || from->before_start < 0 || to->before_start < 0)
    return kAccessDenied;
  to->written = true;
  int err = host::copy_file_data(from->fd, to->fd, n, buffer, size, target == CopyTarget::kToDisk, moved, &writer);
  if (write_failed) *write_failed = writer;
  return err ? error_from_errno(err, writer ? FileOp::kWrite : FileOp::kRead) : kOk;
}

Error device_info(uint16_t handle, uint16_t* info) {
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  const bool standard = h->kind == Kind::kStdin || h->kind == Kind::kStdout || h->kind == Kind::kStderr;
  if (h->kind == Kind::kDevice) *info = h->info;
  else if (standard && host::is_device(int(handle))) *info = device_word(Device::kCon);
  else {
    const char drive = h->drive ? h->drive : host::current_drive();
    const bool written = h->kind == Kind::kFile ? h->written : h->kind != Kind::kStdin;
    *info = uint16_t((drive - 'A') | (written ? 0 : kNotAtEnd));
  }
  if (h->raw && (*info & kIsDevice)) *info |= kRawMode;
  return kOk;
}

Error set_device_info(uint16_t handle, uint16_t info) {
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  if (info >> 8) return kInvalidData;
  uint16_t now = 0;
  if (Error e = device_info(handle, &now)) return e;
  if (!(now & kIsDevice)) return kInvalidFunction;
  h->raw = (info & kRawMode) != 0;
  return kOk;
}

Error reserve_space(uint16_t handle, uint64_t n) {
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  if (h->kind != Kind::kFile) return kInvalidFunction;
  int err = host::reserve_space(h->fd, n);
  return err == 0 ? kOk : err == ENOSPC || err == EDQUOT ? kHandleDiskFull : kInvalidFunction;
}

Error handle_length(uint16_t handle, int64_t* size) {
  Handle* h = lookup(handle);
  if (!h) return kInvalidHandle;
  *size = 0;
  if (h->kind != Kind::kFile) return kOk;
  int err = host::file_size(h->fd, size);
  return err ? error_from_errno(err, FileOp::kSeek) : kOk;
}

Error handle_file_id(uint16_t handle, FileId* id) {
  Handle* h = lookup(handle);
  if (!h || h->kind != Kind::kFile) return kInvalidHandle;
  int err = host::file_identity(h->fd, &id->device, &id->inode);
  return err ? error_from_errno(err, FileOp::kSeek) : kOk;
}

Error remove(const char* path) {
  if (Error e = refuse_device(path)) return e;
  int err = host::remove_file(path);
  return err ? error_from_errno(err, FileOp::kRemove) : kOk;
}

Error rename(const char* from, const char* to) {
  if (Error e = refuse_device(from)) return e;
  if (Error e = refuse_device(to)) return e;
  int err = host::rename_file(from, to);
  return err ? error_from_errno(err, FileOp::kRename) : kOk;
}

bool exists(const char* path) {
  Device device;
  if (device_named(path, &device) != kOk) return false;
  return device != Device::kNone || host::path_exists(path);
}

void close_all_handles() {
  for (uint16_t h = 0; h < kHandles; ++h)
    if (g_table.slots[h].kind == Kind::kFile) host::close_file(g_table.slots[h].fd);
  g_table = HandleTable{};
}

}  // namespace dosrt::dos
