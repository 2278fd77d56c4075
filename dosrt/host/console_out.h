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

// Keeps descriptors 0 to 2 taken (by /dev/null where one is closed), so no
// file opened later lands on one; a closed standard output counts as one
// that cannot be written.  SIGPIPE is ignored: a reader that goes away costs
// the output, never the file work.  Called first thing in every run.
void guard_standard_streams();
// The status a run ends with when its standard output could not be written
// and it would otherwise end with 0 (255 unless set).
void set_stdout_failure_status(int status);
// Ends the use of standard output: hands over what is queued (the C
// library's stream too) and, when any of it could not be written, says so on
// standard error and turns a status of 0 into the failure status.
int settle_stdout(int status);

}  // namespace dosrt::host
