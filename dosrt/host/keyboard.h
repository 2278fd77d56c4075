// Keys from the host without echo.
#pragma once

namespace dosrt::host {

// On a terminal: one raw, unechoed key (the terminal is restored afterwards
// and on every way out of the process, signals included); Enter reads as
// 0Dh, and a character typed in UTF-8 arrives as its CP932 bytes, one per
// call.  Otherwise one byte of standard input.  The end of input reads as
// Enter (0Dh).
int read_key_byte();
// True when a key can be read at once: one typed on the terminal (or left of
// a character read before), or a byte of a pipe or a file that is there (not
// its end: a loop that empties the keyboard ends).  A key found is kept for
// the next read_key_byte(), so it is never lost and never waited for.
bool key_waiting();

}  // namespace dosrt::host
