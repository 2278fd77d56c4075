// Kernel client library, version 0.10 (the status viewer's): queries by slot
// and by name, the music and data services, and the loading of music data and
// driver data from files.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/base/music_table.h"
#include "dosrt/dos/streams.h"
#include "kernel/pad_name.h"

namespace qorvzn10 {

using dosrt::base::FarPtr;
using qorvzn::kernel_pad_name;

inline constexpr int kTrackSlots = dosrt::base::kMusicTracks;
inline constexpr int kDataSlots = 16;
inline constexpr int kTextFields = 7;
inline constexpr int kTextFieldSize = 256;
inline constexpr int kMusicTableSize = dosrt::base::music_table::kSize;

// A track slot: state -1 free, 0 in use by the current music; block flag -1
// no block, 0 block held.  data_size is the track's unpacked size as the last
// load read it, kept so that a loaded music can be inspected.
struct TrackSlot {
  int16_t state;
  int16_t block_flag;
  FarPtr block;
  uint32_t data_size;
};

// A data slot: null block means free.
struct DataSlot {
  FarPtr block;
  uint16_t driver;
  uint16_t value_ch;
  uint16_t value_al;
};

// What the last music load read from its file's header.
struct MusicHeader {
  int16_t format_version;
  int16_t value1;
  int16_t value2;
  char texts[kTextFields][kTextFieldSize];
  uint16_t values[6];
};

// ---- library state ----
extern int16_t kernel_missing;
extern TrackSlot kernel_tracks[kTrackSlots];
extern DataSlot kernel_data[kDataSlots];
extern MusicHeader kernel_music_header;
extern const char* const kernel_ident;

// Back to the state at program start (in-process tests).
void kernel_reset();
// The music table handed to service 10h (131 bytes in guest memory).
FarPtr kernel_music_table();

// ---- detection and queries ----
// Frees the track slots (without giving back blocks), compares the signature,
// and sets kernel_missing to the result: 0 found, -1 not.
int kernel_detect();
int kernel_find_driver(const char* id);
// Service 03h: ES:BX (the driver's NUL-terminated ID) or null for an empty slot.
FarPtr kernel_get_slot(int slot);
int kernel_driver_version(const char* id);   // CH * 100 + CL
int kernel_driver_channels(const char* id);  // AH, 0-255
int kernel_driver_type(const char* id);      // AX of service 07h

// ---- music and other services ----
int kernel_set_music(FarPtr table);
void kernel_clear_music();
int kernel_service_06(int first, int second);
void kernel_service_12();
void kernel_service_13();
void kernel_service_14(uint16_t value);

// ---- loading from files ----
// Loads a music data file into track blocks and hands them over (service 10h);
// its AX, or -1.
int kernel_load_music(const char* path);
int kernel_load_data(int slot, const char* path, const char* id, int value_ch, int value_al);
int kernel_send_data(int slot);

// FZ decompression results.  -1 is the documented stop after more than 65510
// bytes; kFzDamaged reports packed data that cannot be unpacked safely (a copy
// reaching before the start of the output, output that would not fit in room
// bytes, the input ending inside a token).
inline constexpr int kFzDone = 0;
inline constexpr int kFzTooLong = -1;
inline constexpr int kFzDamaged = -2;

// Unpacks packed_size packed bytes (escape byte included) from in into guest
// memory at output, writing at most room bytes there.
int fz_decompress(FarPtr output, dosrt::dos::File* in, uint16_t packed_size, uint32_t room);

}  // namespace qorvzn10
