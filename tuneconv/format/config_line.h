// One line of tuneconv.cfg: "1:", "2:" or "3:" and the channel assignment
// that follows; ";" starts a comment.
#pragma once

namespace tuneconv {

// What each of the three channels plays on while no line sets it.
inline constexpr const char* kDefaultAssignments[3] = {"SSG(0)", "SSG(1)", "SSG(2)"};

enum class ConfigLineKind {
  kOther,      // its first character after the cleanup names no channel: passed over
  kSetting,    // a channel's assignment
  kMalformed,  // a channel digit without the colon
};

struct ConfigLine {
  ConfigLineKind kind;
  int channel;             // 1-3 for a setting
  const char* assignment;  // a setting's text, inside the line
};

// Cleans the line as read (in place, see clean_config_text) and says what it
// is.
ConfigLine parse_config_line(char* line);

}  // namespace tuneconv
