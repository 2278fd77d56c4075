#include "bankman/messages.h"

#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;

void report_damaged_library(const char* path) {
  dos::print(dosrt::host::cp932("Damaged sound library file '%s'\n"), path);
}

void report_refused_header(LisHeader header, const char* path, const LisVersion& version) {
  switch (header) {
    case LisHeader::kOk: return;
    case LisHeader::kNotLibrary:
    case LisHeader::kCutShort: dos::print(dosrt::host::cp932("Not sound library(.lis) file '%s'\n"), path); return;
    case LisHeader::kWrongVersion:
      dos::print(dosrt::host::cp932("Sound library file version error(ver.%d.%02d%c).\n"), version.major, version.minor,
                 version.revision);
      return;
    case LisHeader::kDamaged: report_damaged_library(path); return;
  }
}

}  // namespace bankman
