#!/usr/bin/env python3
"""The programs of a release as packed in DIST (tools/dist.sh), against the
programs the build folders keep. Each packed program carries no debug
information and is at most half the size of the built one; it keeps every
other section of the built one at its address, byte for byte, and its link
time, with a right PE checksum; and its .gnu_debuglink names the debug file
that the flavour's debug zip holds, by that file's CRC-32. The debug file
holds the built program's debug information.

    stripped.py DIST FLAVOUR=BUILT_EXE...
"""
import argparse
import struct
import sys
import zipfile
import zlib
from array import array
from pathlib import Path

PROGRAM = 'Vantrel11.exe'
DEBUG = PROGRAM + '.debug'


class Pe:
    """The link time, the checksum and the sections (name: address, bytes)
    of a PE file."""

    def __init__(self, data):
        pe = struct.unpack_from('<I', data, 0x3c)[0]
        if data[pe:pe + 4] != b'PE\0\0':
            raise ValueError('not a PE file')
        _, count, self.time, symbols, symbol_count, optional_size, _ = struct.unpack_from('<HHIIIHH', data, pe + 4)
        self.checksum_at = pe + 24 + 64
        self.checksum = struct.unpack_from('<I', data, self.checksum_at)[0]
        strings = symbols + 18 * symbol_count
        table = pe + 24 + optional_size
        self.sections = {}
        for index in range(count):
            raw_name, size, address, raw_size, raw = struct.unpack_from('<8sIIII', data, table + 40 * index)
            name = raw_name.rstrip(b'\0').decode()
            if name.startswith('/'):  # a long name: its place in the COFF string table
                start = strings + int(name[1:])
                name = data[start:data.index(b'\0', start)].decode()
            self.sections[name] = (address, data[raw:raw + min(size, raw_size)] if raw else b'')


def pe_checksum(data, at):
    """The checksum of the PE optional header as Windows computes it: the
    file's 16-bit words, its own field taken as 0, added with their carries,
    plus the file's length."""
    words = array('H', data[:at] + bytes(4) + data[at + 4:] + bytes(len(data) % 2))
    if sys.byteorder == 'big':
        words.byteswap()
    total = sum(words)
    while total >> 16:
        total = (total & 0xffff) + (total >> 16)
    return total + len(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('dist', type=Path)
    parser.add_argument('programs', nargs='+', metavar='FLAVOUR=BUILT_EXE')
    args = parser.parse_args()
    failed = []
    passed = 0

    def check(name, ok):
        nonlocal passed
        if ok:
            passed += 1
        else:
            print(f'FAILED: {name}')
            failed.append(name)

    for item in args.programs:
        flavour, exe = item.split('=', 1)
        packs = sorted(args.dist.glob(f'Vantrel-*-{flavour}.zip'))
        if len(packs) != 1:
            check(f'{flavour}: one zip in {args.dist}, not {len(packs)}', False)
            continue
        folder = packs[0].name[:-len('.zip')]
        with zipfile.ZipFile(packs[0]) as pack:
            program = pack.read(f'{folder}/{PROGRAM}')
        with zipfile.ZipFile(args.dist / f'{folder}-debug.zip') as pack:
            debug = pack.read(f'{folder}/{DEBUG}')
        built = Path(exe).read_bytes()
        packed, original = Pe(program), Pe(built)

        check(f'{flavour}: the packed program has no .debug_* section',
              not [name for name in packed.sections if name.startswith('.debug')])
        check(f'{flavour}: it is at most half the size of {exe} ({len(program)} of {len(built)} bytes)',
              2 * len(program) <= len(built))
        kept = {name: section for name, section in packed.sections.items() if name != '.gnu_debuglink'}
        check(f'{flavour}: it keeps every other section of {exe}, byte for byte',
              kept == {name: section for name, section in original.sections.items() if not name.startswith('.debug')})
        check(f'{flavour}: and its link time', packed.time == original.time)
        check(f'{flavour}: its PE checksum is right', packed.checksum == pe_checksum(program, packed.checksum_at))

        link = packed.sections.get('.gnu_debuglink', (0, b'\0'))[1]
        name = link[:link.index(b'\0')]
        crc_at = (len(name) + 1 + 3) // 4 * 4
        crc = struct.unpack_from('<I', link, crc_at)[0] if len(link) >= crc_at + 4 else None
        check(f'{flavour}: its debug link names {DEBUG}, not {name!r}', name == DEBUG.encode())
        check(f'{flavour}: with the CRC-32 of the debug file in {folder}-debug.zip', crc == zlib.crc32(debug))
        check(f'{flavour}: which holds the debug information of {exe}',
              Pe(debug).sections.get('.debug_info') == original.sections['.debug_info'])

    print(f'{passed} passed, {len(failed)} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
