#include "drvload/driver_service.h"

#include "drvload/guest_text.h"
#include "drvload/load_file.h"
#include "drvload/loader_memory.h"
#include "drvload/loader_state.h"
#include "drvload/query_option.h"
#include "drvload/request_text.h"

namespace drvload {

namespace {

// The guest address of a value text inside the loader's argument text.
dosrt::base::FarPtr guest_value_pointer(const char* text) {
  return guest_argument_text() + uint16_t(text - argument_text());
}

// Puts a query's result where its kind carries it: ES:BX for text, else AX.
void give_result(dosrt::base::Regs& regs, int kind, uint16_t value, dosrt::base::FarPtr text) {
  if (kind == kOptionText) {
    regs.es = text.seg;
    regs.bx = text.off;
  } else {
    regs.ax = value;
  }
}

void option_query_service(dosrt::base::Regs& regs) {
  const int kind = regs.al();
  char name[kArgumentTextSize];
  // A name longer than any word of the argument text matches none.
  const OptionAnswer answer = read_guest_text({regs.bx, regs.es}, name, sizeof name) == 0
                                  ? query_option(name, kind)
                                  : OptionAnswer{OptionOutcome::kNotGiven, 0, nullptr};
  regs.cx = 1;
  regs.dx = 0;
  switch (answer.outcome) {
    case OptionOutcome::kNotGiven:
      regs.cx = 0;
      give_result(regs, kind, 0x0000, {0x0000, 0xFFFF});
      return;
    case OptionOutcome::kBad:
      regs.dx = 1;
      give_result(regs, kind, 0xFFFF, {0xFFFF, 0xFFFF});
      return;
    case OptionOutcome::kFound:
      give_result(regs, kind, answer.value,
                  kind == kOptionText ? guest_value_pointer(answer.text) : dosrt::base::kNullPtr);
      return;
  }
}

void file_load_service(dosrt::base::Regs& regs, bool keep) {
  char name[kArgumentTextSize];
  dosrt::base::FarPtr block = dosrt::base::kNullPtr;
  if (read_guest_text({regs.bx, regs.es}, name, sizeof name) == 0)
    block = keep ? load_file_keep(name) : load_file(name);
  if (block.is_null()) {
    regs.ax = 0xFFFF;
    return;
  }
  regs.ax = 0;
  regs.es = block.seg;
}

}  // namespace

// Each service changes only the registers that carry its results.
void driver_service(dosrt::base::Regs& regs) {
  switch (regs.ah()) {
    case 0x00:
      option_query_service(regs);
      break;
    case 0x01:
      file_load_service(regs, false);
      break;
    case 0x02:
      file_load_service(regs, true);
      break;
    default:
      break;
  }
}

}  // namespace drvload
