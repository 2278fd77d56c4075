// What DOS's file attributes and device information stand for on the host.
#pragma once
#include <string_view>

namespace dosrt::host {

// Whether an existing path names a folder, and whether DOS sees it read-only
// (permissions.h).  0 or an errno value, as the path mapping gives them.
int path_attributes(std::string_view dos, bool* folder, bool* read_only);
// Gives an existing file DOS's read-only attribute (every write bit taken
// away) or takes it away (the owner's write bit given back).  A folder keeps
// its permissions: DOS's read-only attribute does not guard a folder.
int set_read_only(std::string_view dos, bool read_only);

// True unless a host descriptor is a regular file: a terminal, a pipe, a
// socket, another device, or nothing at all (DOS's console stands there).
bool is_device(int fd);

}  // namespace dosrt::host
