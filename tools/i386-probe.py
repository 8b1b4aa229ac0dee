#!/usr/bin/env python3
"""Writes a tiny static i386 Linux program, which needs no 32-bit library:
the one 32-bit program that every host can be asked to run.

    i386-probe.py exit OUT   OUT ends at once with exit code 32
    i386-probe.py wait OUT   OUT waits for a signal, for ever

A kernel without 32-bit support refuses both ("Exec format error"); where
they run, i386 code ran, natively or through an emulator.
"""
import os
import struct
import sys

BASE = 0x08048000
HEADERS = 52 + 32  # the ELF header and one program header
CODE = {
    # mov ebx, 32; mov eax, 1 (exit); int 0x80
    'exit': bytes.fromhex('bb20000000' 'b801000000' 'cd80'),
    # again: mov eax, 29 (pause); int 0x80; jmp again
    'wait': bytes.fromhex('b81d000000' 'cd80' 'ebf7'),
}


def program(code):
    size = HEADERS + len(code)
    elf = (b'\x7fELF' + bytes([1, 1, 1]) + bytes(9)      # 32-bit, little-endian, version 1
           + struct.pack('<HHIIIIIHHHHHH', 2, 3, 1,       # an executable for the 80386
                         BASE + HEADERS, 52, 0, 0,        # entry, program headers, no sections
                         52, 32, 1, 40, 0, 0))
    load = struct.pack('<IIIIIIII', 1, 0, BASE, BASE, size, size, 5, 0x1000)  # one R+X segment
    return elf + load + code


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CODE:
        sys.exit(f'usage: {sys.argv[0]} {"|".join(CODE)} OUT')
    with open(sys.argv[2], 'wb') as out:
        out.write(program(CODE[sys.argv[1]]))
    os.chmod(sys.argv[2], 0o755)


if __name__ == '__main__':
    main()
