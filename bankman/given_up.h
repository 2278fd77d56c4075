// Old objects the walk leaves out for an added file of their name.  The old
// library stays open with them until the added files are appended, so that
// an object whose replacement does not arrive after all (its file vanished or
// changed after it was checked) is carried into the new library instead of
// being lost (see Rebuild).
#pragma once
#include <cstdint>
#include <vector>

#include "bankman/format/lis_entry.h"
#include "common/record_stream.h"

namespace bankman {

struct GivenUp {
  struct Object {
    int64_t at;  // the object's first byte in the old library
    lis_entry entry;
  };
  RecordStream library;         // the old library, still open (file() null: there was none)
  std::vector<Object> objects;  // in library order
};

}  // namespace bankman
