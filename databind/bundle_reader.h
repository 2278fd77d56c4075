// Reading either form: identifying it and walking its entries.
#pragma once
#include "databind/bundle_format.h"
#include "dosrt/dos/streams.h"

namespace databind {

// A bundle being read: its stream, where the reading stands and where the
// file ends, kept here so that walking the entries asks the host nothing.
struct BundleStream {
  dosrt::dos::File* file;
  int64_t position;  // of the next byte to read
  int64_t length;    // of the file, when it was identified
};

// Identifies in->file (open at its start), prints the line that names the
// form or the format error, and leaves the reading at the first entry
// marker.  The link type, or kLinkNone.
LinkType bundle_open(BundleStream* in);

enum class NextEntry {
  kFound,    // *entry filled, the reading at the entry's first content byte
  kEnd,      // a byte other than 01h, or the end of the file
  kDamaged,  // the file ends inside the header or the contents, or the size is negative
};
NextEntry bundle_next_entry(BundleStream* in, bundle_entry* entry);

// Finds where a level-2 library's entries end by walking them from the
// magic on, printing nothing.  in->file is open at its start.
enum class LibraryEnd {
  kFound,    // *end: the offset of the end marker, or the file's length when the file ends there
  kNoMagic,  // the file does not begin with the bundle magic
  kDamaged,  // *entry is cut short, or the file could not be read
};
LibraryEnd bundle_find_end(BundleStream* in, bundle_entry* entry, int64_t* end);

// Reads n bytes into data: the bytes read, fewer only at the end or on a failure.
size_t bundle_read(BundleStream* in, void* data, size_t n);
// Moves the reading forward to offset: a short way by reading through the
// buffer, a long way by a seek.  0, or -1 when the file ends first.
int bundle_skip_to(BundleStream* in, int64_t offset);

}  // namespace databind
