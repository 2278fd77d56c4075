; A very small DOS program to bind data behind: an MZ header of two
; paragraphs, then code that prints one line and ends with status 0.
bits 16
org 0

header:
        db 'MZ'
        dw file_size % 512              ; bytes in the last page
        dw (file_size + 511) / 512      ; pages of 512 bytes
        dw 0                            ; relocations
        dw (image - header) / 16        ; header paragraphs
        dw 0x20                         ; least extra memory, in paragraphs
        dw 0xFFFF                       ; most extra memory
        dw 0                            ; SS, relative to the image
        dw image_size + 0x200           ; SP
        dw 0                            ; checksum
        dw 0                            ; IP
        dw 0                            ; CS, relative to the image
        dw 0x1C                         ; offset of the (empty) relocation table
        dw 0                            ; overlay number
        times 32 - ($ - header) db 0

image:
        push cs
        pop ds
        mov dx, message - image
        mov ah, 0x09
        int 0x21
        mov ax, 0x4C00
        int 0x21
message:
        db 'This program carries its data behind its image.', 13, 10, '$'

image_size equ $ - image
file_size equ $ - header
