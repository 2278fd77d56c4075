// The host side of console output: standard output buffered, standard error
// written at once, both converted to UTF-8 in UTF-8 mode.
#pragma once
#include <cstddef>
#include <string_view>

namespace dosrt::host {

// Queues CP932 bytes for standard output.
void stdout_write(const void* bytes, size_t n);
// Writes CP932 bytes to standard error at once (standard output is flushed
// first, so the two keep their order on a terminal).
void stderr_write(const void* bytes, size_t n);
// Hands everything queued to the host, a lone lead byte at the end included.
void stdout_flush();

// A note of the runtime's own on standard error: "dosrt: " and the text,
// which is host text already (a host file name, say) and is not converted.
void diagnostic(std::string_view host_text);

// Writes all of n bytes to a host file descriptor, retrying after signals.
bool write_all(int fd, const void* bytes, size_t n);

}  // namespace dosrt::host
