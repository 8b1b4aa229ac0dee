#!/usr/bin/env python3
"""Packs the release: one zip per flavour, with the program, README.txt, the
users' guide in Russian (README-ru.txt) and the licence; beside it a debug zip
with the program's debug information; and SHA256SUMS over the zips and the
files they hold.

    package.py --time SECONDS --out DIR FLAVOUR=EXE...

EXE is the program split for the release, with EXE.debug beside it
(tools/dist/split-debug.sh). The debug zip holds EXE.debug in the same
folder as the program's zip, so that unpacking both puts it beside the
program, where a debugger looks for it.

Every byte follows from the programs, the two notes' templates, the licence
and the time given
(the commit's): entries in a fixed order, each with that time and fixed
attributes, nothing taken from the files' own times, owners or modes.
"""
import argparse
import hashlib
import os
import re
import time
import zipfile
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
PROGRAM = 'Vantrel11.exe'
DEBUG = PROGRAM + '.debug'
RUNS_ON = {
    'win32': 'This is the 32-bit program; it runs on Windows Vista or later, 32-bit or 64-bit.',
    'win64': 'This is the 64-bit program; it runs on 64-bit Windows Vista or later.',
}
LICENCE = TOP / 'LICENSE'
# The notes for the program's users, in each program's zip: (name in the zip, template).
NOTES = (('README.txt', 'tools/dist/README.txt.in'), ('README-ru.txt', 'tools/dist/README-ru.txt.in'))


def version():
    """The release's name, from the version record of the program's resources:
    "1.1.0.0" is release 1.1, "1.2.1.0" release 1.2.1."""
    rc = find_source('Vantrel.rc')
    found = re.search(rb'VALUE\s+"ProductVersion",\s*"([0-9.]+)', rc.read_bytes())
    if not found:
        raise SystemExit(f'package: no ProductVersion in {rc}')
    parts = found.group(1).decode().split('.')
    while len(parts) > 2 and parts[-1] == '0':
        parts.pop()
    return '.'.join(parts)


def find_source(name):
    for folder, subfolders, files in os.walk(TOP):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith('.') and d not in ('build', 'dist'))
        if name in files:
            return Path(folder) / name
    raise SystemExit(f'package: no {name} in {TOP}')


def note(template, release, flavour, folder):
    text = (TOP / template).read_text(encoding='utf-8')
    for key, value in (('VERSION', release), ('FLAVOUR', flavour), ('RUNS_ON', RUNS_ON[flavour]),
                       ('EXE_ENTRY', f'{folder}/{PROGRAM}'), ('DEBUG_ZIP', f'{folder}-debug.zip')):
        text = text.replace(f'@{key}@', value)
    # Notepad of every Windows reads UTF-8 with a byte order mark.
    return '\ufeff'.encode('utf-8') + windows_lines(text.encode('utf-8'))


def windows_lines(data):
    """Lines ended by CR LF, which Notepad before Windows 10 needs."""
    return data.replace(b'\r\n', b'\n').replace(b'\n', b'\r\n')


def write_zip(path, entries, stamp):
    """entries: (name, bytes, executable) in the order they go into the zip."""
    with zipfile.ZipFile(path, 'w') as archive:
        for name, data, executable in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the modes below are read back
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            archive.writestr(info, data, compresslevel=9)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--time', type=int, required=True, help='seconds since 1970, UTC')
    parser.add_argument('--out', type=Path, required=True)
    parser.add_argument('programs', nargs='+', metavar='FLAVOUR=EXE')
    args = parser.parse_args()

    release = version()
    if not LICENCE.is_file():
        raise SystemExit(f'package: no {LICENCE}')
    # Zip entries hold a date without a time zone; they carry the UTC time,
    # no earlier than 1980, the first time a zip can hold.
    stamp = time.gmtime(max(args.time, 315532800))[:6]
    args.out.mkdir(parents=True, exist_ok=True)
    zips, programs = [], []
    for item in args.programs:
        flavour, exe = item.split('=', 1)
        folder = f'Vantrel-{release}-{flavour}'
        program = Path(exe).read_bytes()
        debug = Path(exe + '.debug').read_bytes()
        entries = [(f'{folder}/{PROGRAM}', program, True)]
        entries += [(f'{folder}/{name}', note(template, release, flavour, folder), False) for name, template in NOTES]
        entries.append((f'{folder}/{LICENCE.name}', windows_lines(LICENCE.read_bytes()), False))
        for name, content in ((f'{folder}.zip', entries), (f'{folder}-debug.zip', [(f'{folder}/{DEBUG}', debug, False)])):
            write_zip(args.out / name, content, stamp)
            zips.append((name, (args.out / name).read_bytes()))
        programs += [(f'{folder}/{PROGRAM}', program), (f'{folder}/{DEBUG}', debug)]
    # The layout of sha256sum, so that `sha256sum -c SHA256SUMS` checks the
    # zips beside it and the files they hold once the zips are unpacked there.
    sums = ''.join(f'{hashlib.sha256(data).hexdigest()}  {name}\n' for name, data in zips + programs)
    (args.out / 'SHA256SUMS').write_text(sums, encoding='ascii')


if __name__ == '__main__':
    main()
