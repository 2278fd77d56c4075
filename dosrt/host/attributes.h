// What DOS's file attributes and device information stand for on the host.
//
// Read-only is the host's permission (permissions.h).  Hidden (02h), system
// (04h) and archive (20h) have no host permission: they are kept in the
// extended attribute "user.dos.attrib" of the file or folder, one byte
// holding those bits.  Where there is none (never set, or a file system
// that keeps no extended attributes: setting them is then accepted and
// ignored) a file has archive alone and a folder none of them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dosrt::host {

// The bits the extended attribute keeps.
inline constexpr uint8_t kKeptHidden = 0x02, kKeptSystem = 0x04, kKeptArchive = 0x20;
inline constexpr uint8_t kKeptBits = kKeptHidden | kKeptSystem | kKeptArchive;

// What a host file or folder holds of DOS's attributes.
struct HostAttributes {
  bool folder = false;
  bool read_only = false;  // a file's (permissions.h); a folder is never read-only
  uint8_t kept = 0;        // hidden, system and archive
};

// The attributes of an existing path.  0 or an errno value, as the path
// mapping gives them.
int path_attributes(std::string_view dos, HostAttributes* attributes);
// Gives an existing path DOS's attributes: a file's read-only one (every
// write bit taken away, or the owner's write bit given back; a folder keeps
// its permissions, since DOS's read-only attribute does not guard a folder)
// and the kept bits.
int set_path_attributes(std::string_view dos, bool read_only, uint8_t kept);
// The kept bits of the host path (a file or a folder, links followed).
uint8_t kept_attributes(const std::string& host, bool folder);

// True unless a host descriptor is a regular file: a terminal, a pipe, a
// socket, another device, or nothing at all (DOS's console stands there).
bool is_device(int fd);

}  // namespace dosrt::host
