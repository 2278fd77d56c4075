// Reading either form: identifying it and walking its entries.
#pragma once
#include "databind/bundle_format.h"
#include "dosrt/dos/files.h"

// Identifies the file in (open at its start), prints the line that names the
// form or the format error, and leaves in at the first entry marker.  The
// link type, or kLinkNone.
LinkType bundle_open(dosrt::dos::File* in);

enum NextEntry {
  kEntryFound = 1,   // *entry filled, in at the entry's first content byte
  kEntriesEnd = 0,   // a byte other than 01h, or the end of the file
  kEntryDamaged = -1,  // the file ends inside the header or the contents, or the size is negative
};
NextEntry bundle_next_entry(dosrt::dos::File* in, bundle_entry* entry);
