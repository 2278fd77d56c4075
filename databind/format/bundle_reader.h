// Reading either form: identifying it and walking its entries.
#pragma once
#include "common/record_stream.h"
#include "databind/format/bundle_format.h"

namespace databind {

enum class BundleForm {
  kLibrary,   // a bundle library (level 2)
  kBound,     // an executable with a bundle bound on (level 1)
  kBadBound,  // an executable whose trailer is missing or points outside it
  kUnknown,   // neither
};

// Identifies in (read from its start) and, for either form, leaves the
// reading at the first entry marker.
BundleForm bundle_open(RecordStream* in);
// The link type of a form, kLinkNone for the refused ones.
LinkType bundle_form_link(BundleForm form);

enum class NextEntry {
  kFound,    // *entry filled, the reading at the entry's first content byte
  kEnd,      // a byte other than 01h, or the end of the file
  kDamaged,  // the file ends inside the header or the contents, or the size is negative
};
NextEntry bundle_next_entry(RecordStream* in, bundle_entry* entry);

// Finds where a level-2 library's entries end by walking them from the
// magic on, printing nothing.  in is read from its start.
enum class LibraryEnd {
  kFound,    // *end: the offset of the end marker, or the file's length when the file ends there
  kNoMagic,  // the file does not begin with the bundle magic
  kDamaged,  // *entry is cut short, or the file could not be read
};
LibraryEnd bundle_find_end(RecordStream* in, bundle_entry* entry, int64_t* end);

}  // namespace databind
