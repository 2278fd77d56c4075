// The services behind interrupt 21h, one function per AH, grouped by the
// file that holds them; int21.cpp names them in its table.
#pragma once
#include "dosrt/base/regs.h"

namespace dosrt::dos::int21 {

// int21_console.cpp
void fn_char_out(Regs& r);        // 02h
void fn_direct_console(Regs& r);  // 06h
void fn_key_input(Regs& r);       // 07h, 08h
void fn_print_string(Regs& r);    // 09h
void fn_input_status(Regs& r);    // 0Bh

// int21_fcb.cpp
void fn_parse_name(Regs& r);  // 29h

// int21_flags.cpp
void fn_set_verify(Regs& r);        // 2Eh
void fn_break(Regs& r);             // 33h
void fn_in_dos(Regs& r);            // 34h
void fn_switch_character(Regs& r);  // 37h
void fn_get_verify(Regs& r);        // 54h

// int21_system.cpp
void fn_set_vector(Regs& r);  // 25h
void fn_get_date(Regs& r);    // 2Ah
void fn_get_time(Regs& r);    // 2Ch
void fn_version(Regs& r);     // 30h
void fn_get_vector(Regs& r);  // 35h
void fn_allocate(Regs& r);    // 48h
void fn_free(Regs& r);        // 49h
void fn_resize(Regs& r);      // 4Ah
void fn_exit(Regs& r);        // 4Ch
void fn_strategy(Regs& r);    // 58h

// int21_process.cpp
void fn_keep_resident(Regs& r);   // 31h
void fn_child_status(Regs& r);    // 4Dh
void fn_get_psp(Regs& r);         // 51h, 62h
void fn_list_of_lists(Regs& r);   // 52h
void fn_extended_error(Regs& r);  // 59h

// int21_country.cpp
void fn_country(Regs& r);     // 38h
void fn_lead_bytes(Regs& r);  // 63h
void fn_code_page(Regs& r);   // 66h

// int21_handles.cpp
void fn_create(Regs& r);           // 3Ch
void fn_open(Regs& r);             // 3Dh
void fn_close(Regs& r);            // 3Eh
void fn_read(Regs& r);             // 3Fh
void fn_write(Regs& r);            // 40h
void fn_seek(Regs& r);             // 42h
void fn_duplicate(Regs& r);        // 45h
void fn_force_duplicate(Regs& r);  // 46h
void fn_file_date_time(Regs& r);   // 57h
void fn_create_unique(Regs& r);    // 5Ah
void fn_create_new(Regs& r);       // 5Bh

// int21_ioctl.cpp
void fn_ioctl(Regs& r);  // 44h

// int21_paths.cpp
void fn_set_dta(Regs& r);     // 1Ah
void fn_get_dta(Regs& r);     // 2Fh
void fn_remove(Regs& r);      // 41h
void fn_attributes(Regs& r);  // 43h
void fn_find_first(Regs& r);  // 4Eh
void fn_find_next(Regs& r);   // 4Fh
void fn_rename(Regs& r);      // 56h

// int21_drives.cpp
void fn_select_drive(Regs& r);    // 0Eh
void fn_current_drive(Regs& r);   // 19h
void fn_free_space(Regs& r);      // 36h
void fn_make_folder(Regs& r);     // 39h
void fn_remove_folder(Regs& r);   // 3Ah
void fn_change_folder(Regs& r);   // 3Bh
void fn_current_folder(Regs& r);  // 47h

}  // namespace dosrt::dos::int21
