// The kinds of song text lines, decided in this order: a comment (a double
// quote first, as read), a pass-through line (nothing left after the
// cleanup), a song separator ("*" first after the cleanup), a channel line.
#pragma once

enum class LineKind { kComment, kPassThrough, kSongSeparator, kChannel };

// Decides the kind of line as read; the cleaned form goes into cleaned
// (kConfigTextMax + 1 bytes) unless the line is a comment.
LineKind classify_line(const char* line, char* cleaned);
