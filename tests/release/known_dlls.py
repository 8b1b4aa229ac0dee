#!/usr/bin/env python3
"""Windows' KnownDLLs: the DLLs that Windows always maps from the system
folder, whatever the program's folder holds. A program that imports any other
DLL has Windows look for it in the program's own folder first, so both
flavours import only these, and comctl32.dll, which the manifest sends to the
side-by-side store. Everything else is loaded from the system folder at run
time (win/SystemLibrary.h).

The list is the key HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\
KnownDLLs of Windows 10 and 11 (its DLL values, less the WoW64 and ARM
emulation layers), and ntdll.dll, which Windows maps into every process before
any other.

    known_dlls.py EXE...            fails where EXE imports a DLL that is
                                    neither a KnownDLL nor comctl32.dll
    known_dlls.py --not-known EXE   prints the DLLs EXE imports that are not
                                    KnownDLLs, in small letters, one a line
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pe_floor import Pe  # noqa: E402

KNOWN_DLLS = frozenset(name + '.dll' for name in (
    'advapi32', 'clbcatq', 'combase', 'comdlg32', 'coml2', 'difxapi', 'gdi32', 'gdiplus', 'imagehlp',
    'imm32', 'kernel32', 'msctf', 'msvcrt', 'normaliz', 'nsi', 'ole32', 'oleaut32', 'psapi', 'rpcrt4',
    'sechost', 'setupapi', 'shcore', 'shell32', 'shlwapi', 'user32', 'wldap32', 'ws2_32',
    'ntdll',
))
# Not a KnownDLL, but the manifest's dependency on the common controls
# version 6 has Windows take it from the side-by-side store.
SIDE_BY_SIDE = frozenset({'comctl32.dll'})


def imported_dlls(exe):
    with open(exe, 'rb') as f:
        return sorted({dll.lower() for dll, _ in Pe(f.read()).imports()})


def main():
    if sys.argv[1:2] == ['--not-known']:
        for dll in imported_dlls(sys.argv[2]):
            if dll not in KNOWN_DLLS:
                print(dll)
        return 0
    failed = False
    for exe in sys.argv[1:]:
        dlls = imported_dlls(exe)
        others = [dll for dll in dlls if dll not in KNOWN_DLLS | SIDE_BY_SIDE]
        print(f'{exe}: imports {", ".join(dlls)}' + (f'; not KnownDLLs: {", ".join(others)}' if others else ''))
        failed |= not dlls or bool(others)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
