// The DOS's own flags and tables in the runtime's low memory, where x86 code
// finds them through functions 34h, 52h and 63h and the country data of 38h.
//
// All of it lies in the DOS area of the runtime's variables (layout.h), at
// fixed offsets of segment 0050h, so persisted images keep it in place:
//
//   40h  byte   critical error flag (always 0: no critical error handler runs)
//   41h  byte   InDOS: raised while a DOS function runs (34h)
//   42h  byte   Ctrl-Break checking, 0 off (33h)
//   43h  byte   verify after write, 0 off (2Eh, 54h)
//   44h  word   the active code page, 0 for the system's (932) (6601h, 6602h)
//   48h  6      lead-byte ranges of code page 932: 81h-9Fh, E0h-FCh, 00h 00h
//   4Eh  2      the empty lead-byte table: 00h 00h
//   50h  5      the case-map routine: a host trap and RETF, called far
//   55h  1      RETF: the strategy and interrupt entries of the devices below
//   64h  0Ch    the list of lists' fields before its start (52h), then
//   70h  47h    the list of lists itself, with the NUL device header at 92h
//   B8h  4 x 18 the device headers CON, AUX, PRN and CLOCK$, chained on from NUL
//
// A fresh machine gets the fixed tables at boot, and each program's start
// writes them again (write_dos_tables), so an image made before they existed
// gets them too; the flags keep what the machine held.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"

namespace dosrt::machine {

// The list of lists (52h): ES:BX points here.  The word before it is the
// first memory control block's segment.
base::FarPtr list_of_lists();
base::FarPtr in_dos_flag();               // 34h
base::FarPtr lead_byte_table(bool dbcs);  // 63h: 932's ranges, or the empty table
base::FarPtr case_map_routine();          // 38h: AL in, AL upper-cased out

// Counts a DOS function in and out of InDOS; clear_in_dos() is for the end
// of a program, which the function that ends it never returns from.
void raise_in_dos();
void lower_in_dos();
void clear_in_dos();

bool break_checking();
void set_break_checking(bool on);
bool verify_writes();
void set_verify_writes(bool on);

// The code page x86 code sees: 932 unless it set another (6602h).
uint16_t active_code_page();
void set_active_code_page(uint16_t code_page);
inline constexpr uint16_t kSystemCodePage = 932;

// The boot drive, 1 = A: (33h 05h and the list of lists): C:.
inline constexpr uint8_t kBootDrive = 3;

// Writes the fixed tables: the lead-byte tables, the case-map routine, the
// list of lists and the device chain.
void write_dos_tables();

}  // namespace dosrt::machine
