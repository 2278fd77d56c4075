; fantasia.mus: a small music data file for `dosrt music`.
; Assemble with: nasm -f bin -o fantasia.mus fantasia.asm
;
; Two sections: one for a machine whose first registered driver is FMSOUND
; (three tracks, one of them FZ-packed), and the default section that follows
; the section table (two tracks, for drivers the samples may not have loaded).
; Every offset below is counted from the start of the file.

        org     0

; The end of a track entry whose data is stored unpacked at LABEL, up to
; LABEL_end: data offset, data size, method, packed size (unused).
%macro stored 1
        dd      %1, %1_end - %1
        db      '--'
        dw      0
%endmacro
%define no_candidate db 0, 0            ; an empty ID and its attribute byte

        db      'Zelvt'                 ; signature
        db      2                       ; format version
        db      1, 0                    ; header values 1 and 2
        db      0                       ; not read
        db      'Fantasia sample music', 0      ; header text, skipped
        db      'Fantasia', 0           ; seven text fields
        db      'sample', 0
        db      'dosrt', 0
        db      '', 0
        db      '', 0
        db      '', 0
        db      '', 0
        times   16 db 0                 ; not read
        db      1, 2, 3, 4, 5, 6        ; values 1-6
        times   4 db 0                  ; not read

; The section table: a record per driver that has a section of its own, then
; the ending record (its first byte is not 00h) and four bytes.
        db      0, 'FMSOUND', 0
        dd      fm_section
        db      1, 0
        dd      0

; The default section, right after the table.
        dw      0100h                   ; section value
        db      10h                     ; track 0: PSG, else MINIMAL
        db      'PSG', 0, 21h
        db      'MINIMAL', 0, 01h
        no_candidate
        no_candidate
        stored  scale
        db      10h                     ; track 1: only a PCM driver plays it
        db      'PCM', 0, 31h
        no_candidate
        no_candidate
        no_candidate
        stored  beat
        db      0FFh                    ; end of the tracks

fm_section:
        dw      0200h                   ; section value
        db      10h                     ; track 0: OPNA, else FMSOUND; packed
        db      'OPNA', 0, 12h
        db      'FMSOUND', 0, 11h
        no_candidate
        no_candidate
        dd      melody_packed, 32       ; unpacked, the melody is 32 bytes
        db      'FZ'
        dw      melody_packed_end - melody_packed
        db      10h                     ; track 1: FMSOUND, stored
        db      'FMSOUND', 0, 13h
        no_candidate
        no_candidate
        no_candidate
        stored  scale
        db      10h                     ; track 2: the TEMPO timer driver
        db      'TEMPO', 0, 40h
        no_candidate
        no_candidate
        no_candidate
        stored  beat
        db      0FFh

; Track data.
scale:  db      'o4l8cdefgab>c'
scale_end:
beat:   db      't120'
beat_end:
; FZ: the escape byte, eight literal bytes, then one token that copies 24
; bytes from 8 back (d = 256 - 8): the 8 bytes four times over.
melody_packed:
        db      0E5h
        db      'o5l4ceg>'
        db      0E5h, 24, 256 - 8
melody_packed_end:
