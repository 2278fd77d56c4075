; tempo.qdr: a sample timer driver.
;
; Options:  /rate=<number>  ticks per second, 19-1000 (default 120)
; The timer driver gives the kernel its clock; it programs the interval timer
; for the rate asked for.

        cpu     186
        org     100h

        db      'QDRV'
        dw      1000h                   ; timer driver
id:     db      'TEMPO'
        times   16-($-id) db 0
        dw      init
        db      0, 2                    ; version 2.00
        db      0
        times   9 db 0
        dw      title

title:  db      'Tempo timer sample driver 2.00', 13, 10, '$'
o_rate: db      'rate', 0
s_bad:  db      '  rate out of range', 13, 10, '$'

init:
        push    ds
        pop     es
        mov     ax, 0001h               ; /rate, a number
        mov     bx, o_rate
        int     51h
        cmp     cx, 0
        jne     .given
        mov     ax, 120
        jmp     .check
.given: cmp     dx, 0
        jne     .refuse
.check: cmp     ax, 19
        jb      .refuse
        cmp     ax, 1000
        ja      .refuse
        ; divisor = 1193182 / rate
        mov     bx, ax
        mov     dx, 0012h
        mov     ax, 34DEh
        div     bx
        mov     bx, ax
        mov     al, 36h                 ; channel 0, mode 3, both bytes
        out     43h, al
        mov     al, bl
        out     40h, al
        mov     al, bh
        out     40h, al
        mov     ax, 1                   ; ready
        retf
.refuse:
        mov     dx, s_bad
        mov     ah, 09h
        int     21h
        xor     ax, ax                  ; unusable
        retf
