#!/usr/bin/env python3
"""What each program zip of a release (tools/dist.sh) holds: one folder with
the program, README.txt, the users' guide in Russian and the licence, and
nothing else. The guide and README.txt are UTF-8 with a byte order mark and
CR LF line ends, so that Notepad of every Windows shows them; the guide is
in Russian (at least MIN_CYRILLIC Cyrillic letters); the licence is the MIT
licence of the repository's LICENSE.

    zips_hold.py DIST TOP
"""
import re
import sys
import zipfile
from pathlib import Path

PROGRAM = 'Vantrel11.exe'
NOTES = ('README.txt', 'README-ru.txt')
GUIDE = 'README-ru.txt'
LICENCE = 'LICENSE'
MIN_CYRILLIC = 200
BOM = b'\xef\xbb\xbf'


def main():
    dist, top = Path(sys.argv[1]), Path(sys.argv[2])
    licence = top.joinpath(LICENCE).read_bytes()
    failed, passed = [], 0

    def check(name, ok):
        nonlocal passed
        if ok:
            passed += 1
        else:
            print(f'FAILED: {name}')
            failed.append(name)

    packs = sorted(p for p in dist.glob('Vantrel-*.zip') if not p.name.endswith('-debug.zip'))
    check(f'{dist} holds a program zip per flavour, not {[p.name for p in packs]}', len(packs) == 2)
    for pack in packs:
        folder = pack.name[:-len('.zip')]
        with zipfile.ZipFile(pack) as archive:
            names = archive.namelist()
            expected = [f'{folder}/{name}' for name in (PROGRAM, *NOTES, LICENCE)]
            check(f'{pack.name} holds {expected}, not {names}', sorted(names) == sorted(expected))
            read = lambda name: archive.read(f'{folder}/{name}') if f'{folder}/{name}' in names else b''
            check(f'{pack.name}: {PROGRAM} is a Windows program', read(PROGRAM)[:2] == b'MZ')
            for note in NOTES:
                data = read(note)
                check(f'{pack.name}: {note} starts with a UTF-8 byte order mark', data.startswith(BOM))
                check(f'{pack.name}: {note} ends its lines with CR LF',
                      b'\r\n' in data and not re.search(rb'(?<!\r)\n', data))
                try:
                    data.decode('utf-8')
                except UnicodeDecodeError as error:
                    check(f'{pack.name}: {note} is UTF-8 ({error})', False)
            letters = len(re.findall('[а-яёА-ЯЁ]', read(GUIDE).decode('utf-8', 'replace')))
            check(f'{pack.name}: {GUIDE} is in Russian ({letters} Cyrillic letters, at least {MIN_CYRILLIC})',
                  letters >= MIN_CYRILLIC)
            check(f'{pack.name}: {GUIDE} has no placeholder left', b'@' not in read(GUIDE))
            text = read(LICENCE)
            check(f'{pack.name}: {LICENCE} is the repository\'s LICENSE',
                  text.replace(b'\r\n', b'\n') == licence.replace(b'\r\n', b'\n'))
            check(f'{pack.name}: {LICENCE} is the MIT licence',
                  text.startswith(b'MIT License') and b'Copyright (c) 2026 the Vantrel authors' in text)

    print(f'{passed} passed, {len(failed)} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
