#!/usr/bin/env python3
"""The record of what `make test` ran on which sources, and what a release
says of it.

    test-record.py write [--no-32bit WHY] [--again] RECORD PART=RESULT...
        (tools/run-tests.sh, at the start and after every part of the run)
        writes RECORD: the commit and whether the sources differ from it, the
        date, the host's kind and one line per part of the run, in the order
        given. With --again, RECORD is of this run: its commit, changes and
        date stay, and changes become "changed during the run" when the
        sources are no longer those it began with.
        A RESULT is "passed[, how]", "failed[, how][: why]", "left out: why",
        "not run[: why]" or "not finished" (the run stopped in that part); how
        a suite ran when not natively, as "passed, through qemu-i386 10.0.13
        (the kernel runs no 32-bit code)".
    test-record.py release RECORD OUT
        (tools/dist.sh) writes OUT, the release's TESTED.txt: the record when
        it is of these very sources, else that nothing was tested on them;
        prints every part that did not pass on these sources.

--tree DIR (before the verb) takes the sources from DIR instead of this
checkout. Both ends know the sources by the commit and a sum of the
uncommitted changes to tracked files, so a record made before an edit or a
commit is not taken for the sources a release is made from.
"""
import argparse
import hashlib
import os
import platform
import subprocess
import sys
import time
from pathlib import Path

TOP = Path(__file__).resolve().parents[1]
NO_CHANGES = 'none'
CHANGED = 'changed during the run'
ABOUT = ('commit', 'changes', 'date', 'host')  # the lines before the parts
HEADER = 'What `make test` ran on these sources:'


def git(tree, *args):
    done = subprocess.run(['git', '-C', str(tree), *args], capture_output=True)
    return done.stdout if done.returncode == 0 else None


def sources(tree):
    """(commit, changes): the commit checked out, or None outside git, and
    NO_CHANGES or a sum of the uncommitted changes to tracked files."""
    commit = git(tree, 'rev-parse', '--verify', 'HEAD')
    if commit is None:
        return None, NO_CHANGES
    diff = git(tree, 'diff', '--binary', 'HEAD', '--')
    changes = NO_CHANGES if not diff else f'uncommitted, sha256 {hashlib.sha256(diff).hexdigest()}'
    return commit.decode().strip(), changes


def host(no_32bit):
    uname = os.uname()
    try:
        system = platform.freedesktop_os_release().get('PRETTY_NAME', 'unknown system')
    except OSError:
        system = 'unknown system'
    debian = Path('/etc/debian_version')
    if debian.is_file():
        system += f' {debian.read_text().strip()}'
    return f'{uname.sysname} {uname.release} {uname.machine}; {system}; {no_32bit or "runs 32-bit programs"}'


def write(tree, record, no_32bit, parts, again):
    commit, changes = sources(tree)
    about = [commit or 'unknown (not a git checkout)', changes,
             time.strftime('%Y-%m-%d %H:%M:%S UTC', time.gmtime()), host(no_32bit)]
    found = read(record) if again else None
    if found:
        # The run's sources and date are those of its start; sources edited
        # since then are not the ones every part tested.
        first = [found[0].get(key, '') for key in ABOUT[:3]]
        if first[:2] != about[:2]:
            first[1] = CHANGED
        about[:3] = first
    lines = list(zip(ABOUT, about)) + [tuple(part.split('=', 1)) for part in parts]
    text = ''.join(f'{key}: {value}\n' for key, value in lines)
    # Written whole and then renamed: an interrupted run leaves the last record.
    record.parent.mkdir(parents=True, exist_ok=True)
    partial = record.with_name(record.name + '.new')
    partial.write_text(text, encoding='utf-8')
    partial.replace(record)


def read(record):
    try:
        text = record.read_text(encoding='utf-8')
    except FileNotFoundError:
        return None
    return dict(line.split(': ', 1) for line in text.splitlines() if ': ' in line), text


def release(tree, record, out):
    commit, changes = sources(tree)
    these = f'commit {commit}' if commit else 'these sources (not a git checkout)'
    if changes != NO_CHANGES:
        these += ' with uncommitted changes'
    found = read(record)
    if found is None:
        why = f'there is no record of a test run ({record} is missing)'
    else:
        fields, text = found
        if commit is None:
            why = 'the sources are not a git checkout, so no record can be matched to them'
        elif (fields.get('commit'), fields.get('changes')) != (commit, changes):
            ran_on = {NO_CHANGES: '', CHANGED: ', whose sources changed during the run'}.get(
                fields.get('changes'), ' with uncommitted changes')
            why = f'the last test run was on commit {fields.get("commit")}{ran_on}'
        else:
            out.write_text(f'{HEADER}\n{text}', encoding='utf-8')
            for name, result in fields.items():
                if name not in ABOUT and result != 'passed' and not result.startswith('passed, '):
                    print(f'dist: {name} did not pass its tests on these sources: {result}', file=sys.stderr)
            return
    out.write_text(f'Nothing was tested on {these}: {why}.\n', encoding='utf-8')
    print(f'dist: nothing was tested on {these}: {why}', file=sys.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--tree', type=Path, default=TOP)
    verbs = parser.add_subparsers(dest='verb', required=True)
    writing = verbs.add_parser('write')
    writing.add_argument('record', type=Path)
    writing.add_argument('--no-32bit', default='', metavar='WHY')
    writing.add_argument('--again', action='store_true',
                         help="RECORD is this run's: keep its sources and date")
    writing.add_argument('parts', nargs='*', metavar='PART=RESULT')
    releasing = verbs.add_parser('release')
    releasing.add_argument('record', type=Path)
    releasing.add_argument('out', type=Path)
    args = parser.parse_args()
    if args.verb == 'write':
        write(args.tree, args.record, args.no_32bit, args.parts, args.again)
    else:
        release(args.tree, args.record, args.out)


if __name__ == '__main__':
    main()
