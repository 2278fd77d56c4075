#include "drvload/driver_service.h"

#include "drvload/guest_text.h"
#include "drvload/load_file.h"
#include "drvload/loader_memory.h"
#include "drvload/loader_state.h"
#include "drvload/query_option.h"
#include "drvload/request_text.h"

namespace {

// The caller's AX, BX, CX, DX and ES as the interrupt found them; a service
// gives its results by changing these copies.
struct SavedRegisters {
  uint16_t ax, bx, cx, dx, es;
};

SavedRegisters saved;

// The guest address of a value text inside the loader's argument text.
dosrt::FarPtr guest_value_pointer(const char* text) {
  return guest_argument_text() + uint16_t(text - argument_text());
}

// Puts a query's result where its kind carries it: ES:BX for text, else AX.
void give_result(int kind, uint16_t value, dosrt::FarPtr text) {
  if (kind == kOptionText) {
    saved.es = text.seg;
    saved.bx = text.off;
  } else {
    saved.ax = value;
  }
}

void option_query_service() {
  saved.cx = 1;
  saved.dx = 0;
  const int kind = saved.ax & 0xFF;
  char name[kArgumentTextSize];
  // A name longer than any word of the argument text matches none.
  const OptionAnswer answer = read_guest_text({saved.bx, saved.es}, name, sizeof name) == 0
                                  ? query_option(name, kind)
                                  : OptionAnswer{OptionOutcome::kNotGiven, 0, nullptr};
  switch (answer.outcome) {
    case OptionOutcome::kNotGiven:
      saved.cx = 0;
      give_result(kind, 0x0000, {0x0000, 0xFFFF});
      return;
    case OptionOutcome::kBad:
      saved.dx = 1;
      give_result(kind, 0xFFFF, {0xFFFF, 0xFFFF});
      return;
    case OptionOutcome::kFound:
      give_result(kind, answer.value, kind == kOptionText ? guest_value_pointer(answer.text) : dosrt::kNullPtr);
      return;
  }
}

void file_load_service(bool keep) {
  char name[kArgumentTextSize];
  dosrt::FarPtr block = dosrt::kNullPtr;
  if (read_guest_text({saved.bx, saved.es}, name, sizeof name) == 0)
    block = keep ? load_file_keep(name) : load_file(name);
  if (block.is_null()) {
    saved.ax = 0xFFFF;
    return;
  }
  saved.ax = 0;
  saved.es = block.seg;
}

}  // namespace

void driver_service(dosrt::Regs& regs) {
  saved = {regs.ax, regs.bx, regs.cx, regs.dx, regs.es};
  switch (regs.ah()) {
    case 0x00:
      option_query_service();
      break;
    case 0x01:
      file_load_service(false);
      break;
    case 0x02:
      file_load_service(true);
      break;
    default:
      break;
  }
  regs.ax = saved.ax;
  regs.bx = saved.bx;
  regs.cx = saved.cx;
  regs.dx = saved.dx;
  regs.es = saved.es;
}
