#!/usr/bin/env python3
"""Prints the time stamps of a Windows executable, one per line: "header N"
(the link time in the PE file header), then "exports N", "resources N" and
"debug N" for each of those directories the file holds (a debug file split
off a program lists the program's directories without their contents). With
--expect SECONDS it prints nothing and fails unless the header holds SECONDS
and every other stamp is SECONDS or 0 (tools that leave it unset)."""
import argparse
import struct
import sys

DIRECTORIES = {0: 'exports', 2: 'resources', 6: 'debug'}
DEBUG_ENTRY_SIZE = 28


def stamps(data):
    pe = struct.unpack_from('<I', data, 0x3c)[0]
    if data[pe:pe + 4] != b'PE\0\0':
        raise ValueError('not a PE file')
    _, sections, header_time, _, _, optional_size, _ = struct.unpack_from('<HHIIIHH', data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from('<H', data, optional)[0]
    directories = optional + {0x10b: 96, 0x20b: 112}[magic]
    count = struct.unpack_from('<I', data, directories - 4)[0]
    table = optional + optional_size
    section_list = [struct.unpack_from('<8sIIII', data, table + 40 * i) for i in range(sections)]

    def offset(rva):
        """The directory's place in the file, or None when the file holds
        nothing of its section."""
        for _, virtual_size, address, raw_size, raw in section_list:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw + rva - address if raw_size else None
        raise ValueError(f'RVA {rva:#x} lies in no section')

    found = [('header', header_time)]
    for index, name in DIRECTORIES.items():
        if index >= count:
            continue
        rva, size = struct.unpack_from('<II', data, directories + 8 * index)
        at = offset(rva) if rva else None
        if at is None:
            continue
        if name == 'debug':
            for entry in range(size // DEBUG_ENTRY_SIZE):
                found.append((name, struct.unpack_from('<I', data, at + entry * DEBUG_ENTRY_SIZE + 4)[0]))
        else:
            found.append((name, struct.unpack_from('<I', data, at + 4)[0]))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('exe')
    parser.add_argument('--expect', type=int)
    args = parser.parse_args()
    with open(args.exe, 'rb') as f:
        found = stamps(f.read())
    if args.expect is None:
        for name, value in found:
            print(name, value)
        return 0
    wrong = [(name, value) for name, value in found
             if value != args.expect and (name == 'header' or value != 0)]
    for name, value in wrong:
        print(f'{args.exe}: {name} stamped {value}, not {args.expect}', file=sys.stderr)
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
