#!/usr/bin/env python3
"""The oldest Windows a program runs on: the floor the build declares,
Vista (6.0), which its PE header must state, and what it imports, none of
which may be newer. Windows refuses to start a program whose header asks for
a newer system than it is, and fails to load one that imports a function its
DLLs lack. The floor its imports need may be older than the declared one:
how old depends on the toolchain's runtime (Debian 12's i686 runtime brings
a Vista function, Debian 13's none), never on our code.

The build compiles for the declared floor (_WIN32_WINNT), so the headers
refuse our own calls newer than it. KNOWN lists what they cannot catch: the
imports of the toolchain's runtime libraries, which come compiled, and
functions that an import library names under a DLL that has them only on
later systems.

    pe_floor.py EXE...           prints "EXE: header subsystem X.Y, system
                                 X.Y; imports need X.Y (from DLL FUNCTION)"
                                 and fails where they disagree with the floor
    pe_floor.py --imports EXE    prints each function EXE imports by name,
                                 "DLL FUNCTION" (the DLL in capitals), sorted
"""
import fnmatch
import struct
import sys

# The floor the build declares: _WIN32_WINNT and the PE header's versions in
# CMakeLists.txt.
DECLARED = (6, 0)
# The oldest system of each processor when nothing newer is imported:
# Windows XP for i686, Windows XP x64 / Server 2003 for x86_64.
BASE = {0x14c: (5, 1), 0x8664: (5, 2)}
KNOWN = (
    # (DLL, function or pattern, the first Windows that has it)
    ('KERNEL32.DLL', 'GetTickCount64', (6, 0)),
    ('KERNEL32.DLL', 'InitializeConditionVariable', (6, 0)),
    ('KERNEL32.DLL', 'InitializeSRWLock', (6, 0)),
    ('KERNEL32.DLL', 'GetSystemTimePreciseAsFileTime', (6, 2)),
    # Uniscribe: in usp10.dll everywhere, in gdi32.dll from Windows 8 on.
    ('GDI32.DLL', 'Script*', (6, 2)),
)


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from('<I', data, 0x3c)[0]
        if data[pe:pe + 4] != b'PE\0\0':
            raise ValueError('not a PE file')
        self.machine, count, _, _, _, optional_size, _ = struct.unpack_from('<HHIIIHH', data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from('<H', data, optional)[0]
        self.wide = {0x10b: False, 0x20b: True}[magic]
        self.system = struct.unpack_from('<HH', data, optional + 40)
        self.subsystem = struct.unpack_from('<HH', data, optional + 48)
        directories = optional + (112 if self.wide else 96)
        self.imports_at = struct.unpack_from('<I', data, directories + 8)[0]
        table = optional + optional_size
        self.sections = [struct.unpack_from('<IIII', data, table + 40 * i + 8) for i in range(count)]

    def offset(self, rva):
        for virtual_size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw + rva - address
        raise ValueError(f'RVA {rva:#x} lies in no section')

    def string(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b'\0', at)].decode('ascii')

    def imports(self):
        """(DLL in capitals, function) for each function imported, '#N' for
        one imported by ordinal N."""
        found = []
        descriptor = self.offset(self.imports_at) if self.imports_at else None
        while descriptor is not None:
            lookup, _, _, name, thunks = struct.unpack_from('<IIIII', self.data, descriptor)
            if not name:
                break
            dll = self.string(name).upper()
            entry_size, by_ordinal = (8, 1 << 63) if self.wide else (4, 1 << 31)
            at = self.offset(lookup or thunks)
            while True:
                entry = struct.unpack_from('<Q' if self.wide else '<I', self.data, at)[0]
                if not entry:
                    break
                if entry & by_ordinal:
                    found.append((dll, f'#{entry & 0xffff}'))
                else:
                    found.append((dll, self.string((entry & 0x7fffffff) + 2)))  # past the hint
                at += entry_size
            descriptor += 20
        return found


def floor(pe):
    """The oldest Windows that has every import, and the imports that make it."""
    best, because = BASE[pe.machine], []
    for dll, function in pe.imports():
        for known_dll, pattern, version in KNOWN:
            if dll == known_dll and fnmatch.fnmatchcase(function, pattern):
                if version > best:
                    best, because = version, []
                if version == best:
                    because.append(f'{dll} {function}')
    return best, because


def main():
    if sys.argv[1:2] == ['--imports']:
        with open(sys.argv[2], 'rb') as f:
            for dll, function in sorted(set(Pe(f.read()).imports())):
                print(dll, function)
        return 0
    failed = False
    say = lambda v: f'{v[0]}.{v[1]}'
    for exe in sys.argv[1:]:
        with open(exe, 'rb') as f:
            pe = Pe(f.read())
        version, because = floor(pe)
        print(f'{exe}: header subsystem {say(pe.subsystem)}, system {say(pe.system)};'
              f' imports need {say(version)} (from {", ".join(because) or "no import newer than the processor"})')
        for what, stated in (('subsystem', pe.subsystem), ('system', pe.system)):
            if stated != DECLARED:
                print(f'FAILED: {exe}: its PE header states {what} version {say(stated)}, not the declared {say(DECLARED)}')
                failed = True
        if version > DECLARED:
            print(f'FAILED: {exe}: its imports need {say(version)}, newer than the declared {say(DECLARED)}:'
                  f' {", ".join(because)}')
            failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
