; fmsound.qdr: a sample sound driver.
;
; Options:  /port=<number>  the board's I/O port (default 188h)
;           /vol=<number>   master volume 0-127 (default 100)
;           /ch=<number>    channels to offer, 1-16 (default 6)
; The board answers its status port with a value other than FFh.  Without a
; board the driver runs its channels silently, so songs still play in time.

        cpu     186
        org     100h

        db      'QDRV'
        dw      0000h                   ; sound driver
id:     db      'FMSOUND'
        times   16-($-id) db 0
        dw      init
        db      10, 1                   ; version 1.10
        db      6                       ; channels
        times   9 db 0
        dw      title

title:  db      'FM sound sample driver 1.10', 13, 10, '$'

o_port: db      'port', 0
o_vol:  db      'vol', 0
o_ch:   db      'ch', 0
port:   dw      188h
volume: dw      100
chans:  dw      6
s_port: db      '  port ', '$'
s_vol:  db      'h, volume ', '$'
s_none: db      '  no board answers: silent channels', 13, 10, '$'
s_bad:  db      '  bad option value ignored', 13, 10, '$'
s_crlf: db      13, 10, '$'
digits: times 6 db 0

init:
        cld
        mov     bx, o_port
        mov     di, port
        call    number_option
        mov     bx, o_vol
        mov     di, volume
        call    number_option
        and     word [volume], 7Fh
        mov     bx, o_ch
        mov     di, chans
        call    number_option
        mov     ax, [chans]
        cmp     ax, 1
        jb      .default_ch
        cmp     ax, 16
        jbe     .report
.default_ch:
        mov     word [chans], 6
.report:
        mov     dx, s_port
        call    print
        mov     ax, [port]
        call    print_hex
        mov     dx, s_vol
        call    print
        mov     ax, [volume]
        call    print_decimal
        mov     dx, s_crlf
        call    print
        ; Detection: the board's status port reads FFh when nothing answers.
        mov     dx, [port]
        in      al, dx
        cmp     al, 0FFh
        jne     .done
        mov     dx, s_none
        call    print
.done:  mov     ax, [chans]             ; the number of channels
        retf

; Reads the number option named at DS:BX into the word at DS:DI; an absent
; option keeps the default, a bad one is reported and keeps it too.
number_option:
        push    ds
        pop     es
        mov     ax, 0001h
        int     51h
        cmp     cx, 0
        je      .keep
        cmp     dx, 0
        jne     .bad
        mov     [di], ax
.keep:  ret
.bad:   mov     dx, s_bad
        call    print
        ret

%include "print.inc"

; AX as a decimal number.
print_decimal:
        mov     di, digits+5
        mov     byte [di], '$'
        mov     bx, 10
.digit: xor     dx, dx
        div     bx
        add     dl, '0'
        dec     di
        mov     [di], dl
        test    ax, ax
        jnz     .digit
        mov     dx, di
        jmp     print
