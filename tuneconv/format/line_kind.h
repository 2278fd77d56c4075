// The kinds of song text lines, decided in this order: a comment (a double
// quote first, as read), a pass-through line (nothing left after the
// cleanup), a song separator ("*" first after the cleanup), a channel line.
#pragma once

namespace tuneconv {

enum class LineKind { kComment, kPassThrough, kSongSeparator, kChannel };

// Decides the kind of a line as read (NUL-terminated: a NUL byte ends the
// text the cleanup sees).
LineKind classify_line(const char* line);

}  // namespace tuneconv
