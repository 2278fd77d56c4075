// A trailing backslash on directory texts.  A 5Ch that is the second byte of
// a Shift-JIS character is part of that character, never a backslash.
#pragma once

// Removes one trailing backslash, if there is one.
void strip_backslash(char* text);
// Appends a backslash unless one ends the text; the buffer needs room for one
// more character.  The empty text becomes "\".
void add_backslash(char* text);

// True when the last character of text is a backslash (or, with slash_too, a slash).
bool ends_in_separator(const char* text, bool slash_too);
