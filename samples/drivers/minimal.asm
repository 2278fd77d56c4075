; minimal.qdr: the smallest useful driver module, an "other" driver.
; Assemble with: nasm -f bin -o minimal.qdr minimal.asm

        cpu     186
        org     100h                    ; the loader puts the file at offset 100h

        db      'QDRV'                  ; free for the driver (the loader skips it)
        dw      2000h                   ; type: 0000h sound, 1000h timer, 2000h other
id:     db      'MINIMAL'               ; driver ID, at most 15 characters ...
        times   16-($-id) db 0          ; ... and NUL-padded to 16 bytes
        dw      init                    ; offset of the init entry
        db      0, 1                    ; version 1.00 (minor, major)
        db      0                       ; channels (sound drivers)
        times   9 db 0                  ; reserved
        dw      title                   ; offset of the "$"-terminated title

title:  db      'Minimal driver 1.00', 13, 10, '$'
quiet:  db      'quiet', 0
hello:  db      '  hello from the init entry', 13, 10, '$'

; The init entry: a far routine; AX = 0 refuses, any other value accepts.
init:
        mov     ax, 0000h               ; service 00h, kind 0: is /quiet given?
        mov     bx, quiet               ; ES:BX -> the option name (ES = DS = CS here)
        int     51h
        cmp     cx, 0                   ; CX = 0: no such option word
        jne     .done
        mov     dx, hello
        mov     ah, 09h
        int     21h
.done:  mov     ax, 1                   ; accepted
        retf
