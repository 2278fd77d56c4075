// The services behind interrupt 21h, one function per AH, grouped by the
// file that holds them; int21.cpp names them in its table.
#pragma once
#include "dosrt/base/regs.h"

namespace dosrt::dos::int21 {

// int21_console.cpp
void fn_char_out(base::Regs& r);        // 02h
void fn_direct_console(base::Regs& r);  // 06h
void fn_key_input(base::Regs& r);       // 07h, 08h
void fn_print_string(base::Regs& r);    // 09h
void fn_input_status(base::Regs& r);    // 0Bh

// int21_fcb.cpp
void fn_parse_name(base::Regs& r);  // 29h

// int21_flags.cpp
void fn_set_verify(base::Regs& r);        // 2Eh
void fn_break(base::Regs& r);             // 33h
void fn_in_dos(base::Regs& r);            // 34h
void fn_switch_character(base::Regs& r);  // 37h
void fn_get_verify(base::Regs& r);        // 54h

// int21_system.cpp
void fn_set_vector(base::Regs& r);  // 25h
void fn_get_date(base::Regs& r);    // 2Ah
void fn_get_time(base::Regs& r);    // 2Ch
void fn_version(base::Regs& r);     // 30h
void fn_get_vector(base::Regs& r);  // 35h
void fn_allocate(base::Regs& r);    // 48h
void fn_free(base::Regs& r);        // 49h
void fn_resize(base::Regs& r);      // 4Ah
void fn_exit(base::Regs& r);        // 4Ch
void fn_strategy(base::Regs& r);    // 58h

// int21_process.cpp
void fn_keep_resident(base::Regs& r);   // 31h
void fn_child_status(base::Regs& r);    // 4Dh
void fn_get_psp(base::Regs& r);         // 51h, 62h
void fn_list_of_lists(base::Regs& r);   // 52h
void fn_extended_error(base::Regs& r);  // 59h

// int21_country.cpp
void fn_country(base::Regs& r);     // 38h
void fn_lead_bytes(base::Regs& r);  // 63h
void fn_code_page(base::Regs& r);   // 66h

// int21_handles.cpp
void fn_create(base::Regs& r);           // 3Ch
void fn_open(base::Regs& r);             // 3Dh
void fn_close(base::Regs& r);            // 3Eh
void fn_read(base::Regs& r);             // 3Fh
void fn_write(base::Regs& r);            // 40h
void fn_seek(base::Regs& r);             // 42h
void fn_duplicate(base::Regs& r);        // 45h
void fn_force_duplicate(base::Regs& r);  // 46h
void fn_file_date_time(base::Regs& r);   // 57h
void fn_create_unique(base::Regs& r);    // 5Ah
void fn_create_new(base::Regs& r);       // 5Bh

// int21_ioctl.cpp
void fn_ioctl(base::Regs& r);  // 44h

// int21_paths.cpp
void fn_set_dta(base::Regs& r);     // 1Ah
void fn_get_dta(base::Regs& r);     // 2Fh
void fn_remove(base::Regs& r);      // 41h
void fn_attributes(base::Regs& r);  // 43h
void fn_find_first(base::Regs& r);  // 4Eh
void fn_find_next(base::Regs& r);   // 4Fh
void fn_rename(base::Regs& r);      // 56h

// int21_drives.cpp
void fn_select_drive(base::Regs& r);    // 0Eh
void fn_current_drive(base::Regs& r);   // 19h
void fn_free_space(base::Regs& r);      // 36h
void fn_make_folder(base::Regs& r);     // 39h
void fn_remove_folder(base::Regs& r);   // 3Ah
void fn_change_folder(base::Regs& r);   // 3Bh
void fn_current_folder(base::Regs& r);  // 47h

}  // namespace dosrt::dos::int21
