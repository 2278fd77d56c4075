// Song texts and the converter's configuration, read through the
// converter's format module: the lines as it reads them, each song's lines
// by kind, each setting of the configuration.  Both are text and are known
// by their names, as the converter knows them: the configuration is
// "tuneconv.cfg" (it opens no other name), a song text ends in ".bgm".
#include <cstring>
#include <string>
#include <vector>

#include "common/dospath.h"
#include "dosrt/base/characters.h"
#include "dosrt/dos/streams.h"
#include "dosrt/tool/inspect_probes.h"
#include "tuneconv/format/config_line.h"
#include "tuneconv/format/line_kind.h"
#include "tuneconv/format/line_reader.h"

namespace dosrt::tool {

namespace {

using namespace tuneconv;

// The file name at the end of path, in ASCII lower case.
std::string file_name(const std::string& path) {
  std::string name = path.substr(dos_folder_length(path.c_str(), path.size()));
  for (char& c : name) c = base::ascii_lower(c);
  return name;
}

bool ends_with(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// Calls line(number, offset, text) for each line or piece as the converter
// reads it, in text mode; returns how many there were.
template <typename Line>
size_t each_line(dos::File* f, Line line) {
  char text[kLineBufferSize];
  size_t number = 0;
  for (int64_t at = dos::file_tell(f); read_line(text, f) != 0; at = dos::file_tell(f)) line(++number, at, text);
  return number;
}

void read_configuration(dos::File* f, Report* r) {
  std::string assigned[3] = {kDefaultAssignments[0], kDefaultAssignments[1], kDefaultAssignments[2]};
  std::vector<Fields>& settings = r->list("settings");
  const size_t lines = each_line(f, [&](size_t number, int64_t at, char* text) {
    const ConfigLine c = parse_config_line(text);
    if (c.kind == ConfigLineKind::kSetting) {
      settings.push_back({{"line", int64_t(number)},
                          {"offset", at},
                          {"channel", int64_t(c.channel)},
                          {"assignment", std::string(c.assignment)}});
      assigned[c.channel - 1] = c.assignment;
    } else if (c.kind == ConfigLineKind::kMalformed && !r->damaged) {
      r->damage(at, "line " + std::to_string(number) + " names channel " + std::to_string(c.channel) +
                        " without the colon that must follow it; the converter passes over it");
    }
  });
  r->add("lines", int64_t(lines));
  for (int channel = 1; channel <= 3; ++channel) r->add("channel_" + std::to_string(channel), assigned[channel - 1]);
}

void read_song_text(dos::File* f, Report* r) {
  std::vector<Fields>& songs = r->list("songs");
  int64_t counts[3] = {};  // channel lines, comments, pass-through lines of the song
  auto begin_song = [&](size_t first_line, int64_t at) {
    songs.push_back({{"song", int64_t(songs.size() + 1)}, {"first_line", int64_t(first_line)}, {"offset", at}});
    counts[0] = counts[1] = counts[2] = 0;
  };
  auto end_song = [&]() {
    songs.back().push_back({"channel_lines", counts[0]});
    songs.back().push_back({"comments", counts[1]});
    songs.back().push_back({"pass_through", counts[2]});
  };
  begin_song(1, 0);
  const size_t lines = each_line(f, [&](size_t number, int64_t, char* text) {
    switch (classify_line(text)) {
      case LineKind::kChannel: ++counts[0]; break;
      case LineKind::kComment: ++counts[1]; break;
      case LineKind::kPassThrough: ++counts[2]; break;
      case LineKind::kSongSeparator:
        end_song();
        // A separator begins the next song even when no line follows it.
        begin_song(number + 1, dos::file_tell(f));
        break;
    }
  });
  end_song();
  r->add("lines", int64_t(lines));
}

}  // namespace

bool probe_text(RecordStream& in, Report* r) {
  const std::string name = file_name(r->path);
  const bool configuration = name == "tuneconv.cfg", song = ends_with(name, ".bgm");
  if (!configuration && !song) return false;
  // The file already open, read again from its start as DOS text.
  uint16_t handle;
  if (dos::duplicate(dos::file_handle(in.file()), &handle) != dos::kOk) return false;
  dos::File* f = dos::file_adopt(handle, "r");
  if (f == nullptr) return false;
  if (dos::file_seek(f, 0, dos::kSeekSet) != 0) {
    dos::file_close(f);
    return false;
  }
  r->kind = configuration ? "configuration" : "song-text";
  if (configuration)
    read_configuration(f, r);
  else
    read_song_text(f, r);
  dos::file_close(f);
  return true;
}

}  // namespace dosrt::tool
