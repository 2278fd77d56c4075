// The device names and their information words.
#include "dosrt/dos/devices.h"

#include <string>
#include <string_view>

#include "dosrt/base/characters.h"
#include "dosrt/dos/file_errors.h"
#include "dosrt/host/paths.h"

namespace dosrt::dos {

namespace {

struct NamedDevice {
  std::string_view name;
  Device device;
};

constexpr NamedDevice kNames[] = {
    {"CON", Device::kCon},   {"NUL", Device::kNul},   {"AUX", Device::kAux},   {"PRN", Device::kPrn},
    {"COM1", Device::kAux},  {"COM2", Device::kAux},  {"COM3", Device::kAux},  {"COM4", Device::kAux},
    {"LPT1", Device::kPrn},  {"LPT2", Device::kPrn},  {"LPT3", Device::kPrn},
};

// Where the last component of a path starts, by the Shift-JIS rule; after a
// drive with no separator ("C:NUL") too.
size_t last_component(std::string_view path) {
  size_t start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  for (size_t i = 0; i < path.size(); i += base::sjis_char_length(path.data(), i, path.size()))
    if (base::is_path_separator(path[i])) start = i + 1;
  return start;
}

Device device_of_name(std::string_view name) {
  name = name.substr(0, name.find('.'));
  for (const NamedDevice& d : kNames)
    if (base::ascii_equal_ignoring_case(name, d.name)) return d.device;
  return Device::kNone;
}

}  // namespace

bool is_device_name(std::string_view name) { return device_of_name(name) != Device::kNone; }

uint16_t device_word(Device device) {
  switch (device) {
    case Device::kCon:
      return kCharacterDevice | kIsDevice | kNotAtEnd | kSpecialDevice | kConsoleOutput | kConsoleInput;
    case Device::kNul: return kCharacterDevice | kIsDevice | kNulDevice;
    case Device::kAux: return kCharacterDevice | kIsDevice | kNotAtEnd;
    case Device::kPrn: return kCharacterDevice | kOutputUntilBusy | kIsDevice | kNotAtEnd;
    case Device::kNone: break;
  }
  return 0;
}

Error device_named(const char* path, Device* device) {
  const std::string_view text(path);
  const size_t start = last_component(text);
  *device = device_of_name(text.substr(start));
  if (*device == Device::kNone || start == 0) return kOk;
  // A device is found only in a folder that is there, as DOS finds it.
  host::DosPath folder;
  if (int err = host::split_dos_path(text.substr(0, start), &folder)) return error_from_errno(err, FileOp::kFind);
  std::string host_folder;
  int err = host::map_folder(folder, folder.components.size(), &host_folder);
  return err ? error_from_errno(err, FileOp::kFind) : kOk;
}

Error refuse_device(const char* path) {
  Device device;
  Error e = device_named(path, &device);
  return e ? e : device != Device::kNone ? kAccessDenied : kOk;
}

}  // namespace dosrt::dos
