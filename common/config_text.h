// The cleanup every configuration line, song line and option value goes
// through: blanks, tabs and line feeds outside double quotes dropped, the
// quotes dropped, ";" outside quotes ending the text.
#pragma once
#include <cstdint>

// Size of the work buffer of clean_config_text and parse_number: a cleaned
// text holds at most kConfigTextMax characters; the rest is cut off.
inline constexpr int kConfigTextMax = 255;

// How the cleanup takes a byte outside double quotes.  Inside them every
// byte is kept up to the closing quote, and only NUL ends the text.  The
// plain classes are the bytes a byte adds to the cleaned text.
enum CleanupClass : uint8_t { kCleanupDropped = 0, kCleanupKept = 1, kCleanupQuote = 2, kCleanupEnd = 3 };
constexpr CleanupClass cleanup_class(unsigned char c) {
  switch (c) {
    case ' ': case '\t': case '\n': return kCleanupDropped;
    case '"': return kCleanupQuote;
    case '\0': case ';': return kCleanupEnd;
    default: return kCleanupKept;
  }
}

// Rewrites text in place and returns it.
char* clean_config_text(char* text);
// Writes the cleaned form of text into work (kConfigTextMax + 1 bytes).
void clean_config_copy(const char* text, char* work);
