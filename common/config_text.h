// The cleanup every configuration line, song line and option value goes
// through: blanks, tabs and line feeds outside double quotes dropped, the
// quotes dropped, ";" outside quotes ending the text.
#pragma once

// Size of the work buffer of clean_config_text and parse_number: a cleaned
// text holds at most kConfigTextMax characters; the rest is cut off.
inline constexpr int kConfigTextMax = 255;

// Rewrites text in place and returns it.
char* clean_config_text(char* text);
// Writes the cleaned form of text into work (kConfigTextMax + 1 bytes).
void clean_config_copy(const char* text, char* work);
