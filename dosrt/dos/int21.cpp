// Interrupt 21h and 20h for x86 code: decodes the registers, calls the same
// DOS services the programs use, and turns their error codes into carry and
// AX (int21_regs.h).  The services themselves sit in int21_*.cpp by concern.
#include "dosrt/dos/int21.h"

#include "dosrt/dos/country.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/dos_tables.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/trace.h"

namespace dosrt::dos {

namespace {

using namespace int21;

struct Function {
  uint8_t ah;
  void (*run)(base::Regs&);
  const char* what;
};

constexpr Function kFunctions[] = {
    {0x02, fn_char_out, "character output"},
    {0x06, fn_direct_console, "direct console output"},
    {0x07, fn_key_input, "character input without echo"},
    {0x08, fn_key_input, "character input without echo"},
    {0x09, fn_print_string, "print string"},
    {0x0B, fn_input_status, "input status"},
    {0x0E, fn_select_drive, "select drive"},
    {0x19, fn_current_drive, "current drive"},
    {0x1A, fn_set_dta, "set disk transfer area"},
    {0x25, fn_set_vector, "set interrupt vector"},
    {0x29, fn_parse_name, "parse file name"},
    {0x2A, fn_get_date, "get date"},
    {0x2C, fn_get_time, "get time"},
    {0x2E, fn_set_verify, "set verify flag"},
    {0x2F, fn_get_dta, "get disk transfer area"},
    {0x30, fn_version, "DOS version"},
    {0x31, fn_keep_resident, "keep resident"},
    {0x33, fn_break, "Ctrl-Break, boot drive, true version"},
    {0x34, fn_in_dos, "InDOS flag"},
    {0x35, fn_get_vector, "get interrupt vector"},
    {0x36, fn_free_space, "free disk space"},
    {0x37, fn_switch_character, "switch character"},
    {0x38, fn_country, "country data"},
    {0x39, fn_make_folder, "make directory"},
    {0x3A, fn_remove_folder, "remove directory"},
    {0x3B, fn_change_folder, "change directory"},
    {0x3C, fn_create, "create file"},
    {0x3D, fn_open, "open file"},
    {0x3E, fn_close, "close file"},
    {0x3F, fn_read, "read file"},
    {0x40, fn_write, "write file"},
    {0x41, fn_remove, "delete file"},
    {0x42, fn_seek, "move file pointer"},
    {0x43, fn_attributes, "file attributes"},
    {0x44, fn_ioctl, "IOCTL"},
    {0x45, fn_duplicate, "duplicate handle"},
    {0x46, fn_force_duplicate, "force duplicate handle"},
    {0x47, fn_current_folder, "current directory"},
    {0x48, fn_allocate, "allocate memory"},
    {0x49, fn_free, "free memory"},
    {0x4A, fn_resize, "resize memory block"},
    {0x4C, fn_exit, "terminate"},
    {0x4D, fn_child_status, "return code of the last child"},
    {0x4E, fn_find_first, "find first file"},
    {0x4F, fn_find_next, "find next file"},
    {0x51, fn_get_psp, "get PSP"},
    {0x52, fn_list_of_lists, "list of lists"},
    {0x54, fn_get_verify, "get verify flag"},
    {0x56, fn_rename, "rename file"},
    {0x57, fn_file_date_time, "file date and time"},
    {0x58, fn_strategy, "allocation strategy"},
    {0x59, fn_extended_error, "extended error"},
    {0x5A, fn_create_unique, "create unique file"},
    {0x5B, fn_create_new, "create new file"},
    {0x62, fn_get_psp, "get PSP"},
    {0x63, fn_lead_bytes, "lead-byte table"},
    {0x66, fn_code_page, "code page"},
};

// The functions DOS 5 reports in the carry, of which a missing one is refused
// with carry set and AX = 1; DOS refuses every other unknown one with AL = 0.
constexpr bool reports_in_carry(uint8_t ah) {
  return (ah >= 0x38 && ah <= 0x4B) || ah == 0x4E || ah == 0x4F || (ah >= 0x56 && ah <= 0x58) ||
         (ah >= 0x5A && ah <= 0x60) || (ah >= 0x65 && ah <= 0x69) || ah == 0x6C;
}

const Function* find_function(uint8_t ah) {
  for (const Function& f : kFunctions)
    if (f.ah == ah) return &f;
  return nullptr;
}

void refuse(base::Regs& regs) {
  if (reports_in_carry(regs.ah())) return fail(regs, kInvalidFunction);
  regs.set_al(0);
}

void dispatch(base::Regs& regs) {
  const Function* f = find_function(regs.ah());
  machine::trace("int 21h AH=%02Xh %s", regs.ah(),
                 f                             ? f->what
                 : reports_in_carry(regs.ah()) ? "(not supported: carry set, AX=1)"
                                               : "(not supported: AL=0)");
  if (!f) return refuse(regs);
  machine::raise_in_dos();
  f->run(regs);
  machine::lower_in_dos();
}

void terminate_program(base::Regs&) {
  machine::trace("int 20h terminate");
  terminate(0);
}

void unused_vector(base::Regs&) {}

}  // namespace

void register_dos_services() {
  machine::set_host_service(machine::kTrapInt21, dispatch);
  machine::set_host_service(machine::kTrapCaseMap, map_case);
  machine::set_host_service(machine::kTrapInt20, terminate_program);
  machine::set_host_service(machine::kTrapIret, unused_vector);
}

}  // namespace dosrt::dos
