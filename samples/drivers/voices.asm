; voices.qdr: a sample "other" driver that keeps a voice table resident.
;
; Options:  /data=<file>  the voice table to keep (default voices.dat)
;           /list=on|off  print the table's first line (default off)
; The table is read with the resident file load, so it stays in memory for
; the kernel after the loader has ended.

        cpu     186
        org     100h

        db      'QDRV'
        dw      2000h                   ; other driver
id:     db      'VOICES'
        times   16-($-id) db 0
        dw      init
        db      0, 1                    ; version 1.00
        db      0
        times   9 db 0
        dw      title

title:  db      'Voice table sample driver 1.00', 13, 10, '$'
o_data: db      'data', 0
o_list: db      'list', 0
default_name: db 'voices.dat', 0
s_fail: db      '  the voice table cannot be read', 13, 10, '$'
s_kept: db      '  voice table kept at segment ', '$'
s_crlf: db      13, 10, '$'
table:  dw      0                       ; segment of the kept table

init:
        cld
        push    ds
        pop     es
        mov     ax, 0002h               ; /data, a text
        mov     bx, o_data
        int     51h
        cmp     cx, 1
        jne     .default
        cmp     dx, 0
        je      .load                   ; ES:BX -> the file name
.default:
        push    cs
        pop     es
        mov     bx, default_name
.load:  mov     ah, 02h                 ; resident file load
        int     51h
        cmp     ax, 0
        jne     .failed
        mov     [table], es
        mov     dx, s_kept
        call    print
        mov     ax, [table]
        call    print_hex
        mov     dx, s_crlf
        call    print
        ; /list=on prints the table's first line
        push    ds
        pop     es
        mov     ax, 0004h
        mov     bx, o_list
        int     51h
        cmp     cx, 1
        jne     .done
        cmp     dx, 0
        jne     .done
        cmp     ax, 0
        jne     .done
        call    print_first_line
.done:  mov     ax, 1
        retf
.failed:
        mov     dx, s_fail
        call    print
        xor     ax, ax
        retf

; The table's first line, up to its line feed (at most 80 bytes).
print_first_line:
        push    ds
        mov     ds, [table]
        xor     si, si
        mov     cx, 80
.next:  lodsb
        mov     dl, al
        mov     ah, 02h
        int     21h
        cmp     dl, 10
        je      .end
        loop    .next
.end:   pop     ds
        ret

%include "print.inc"
