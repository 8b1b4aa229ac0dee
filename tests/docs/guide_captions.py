#!/usr/bin/env python3
"""Every text that the users' guide quotes, in «» or "", is one the program
shows: a string of the program's sources, whole, as a window, a control, a
menu or a message shows it. Texts are compared with their runs of blanks
and line breaks as one blank, and without the '&' that marks a menu's key.

Usage: guide_captions.py <top folder> [guide]  (tools/dist/README-ru.txt.in)
"""
import re
import sys
from pathlib import Path

ROOMS = ('app', 'ui', 'controls', 'win', 'generator', 'settings')
QUOTES = re.compile(r'«([^»]*)»|"([^"]*)"')
ESCAPES = {'n': '\n', 'r': '\r', 't': '\t', '"': '"', "'": "'", '\\': '\\', '?': '?', '0': '\0'}


def literals(source):
    """The string literals of a C++ source, adjacent ones joined as the
    compiler joins them."""
    found, pieces, at, size = [], [], 0, len(source)

    def flush():
        if pieces:
            found.append(''.join(pieces))
            pieces.clear()

    while at < size:
        if source.startswith('//', at):
            at = source.find('\n', at)
            at = size if at < 0 else at
        elif source.startswith('/*', at):
            at = source.index('*/', at) + 2
        elif source[at] == "'" and not source[at - 1].isdigit():  # not a digit separator
            at = re.compile(r"'(?:[^'\\\n]|\\.)*'").match(source, at).end()
            flush()
        elif source[at] == '"':
            text, at = [], at + 1
            while source[at] != '"':
                if source[at] == '\\':
                    text.append(ESCAPES.get(source[at + 1], source[at + 1]))
                    at += 2
                else:
                    text.append(source[at])
                    at += 1
            pieces.append(''.join(text))
            at += 1
        elif source[at].isspace():
            at += 1
        else:
            # A prefix (u8, L) belongs to the literal that follows; anything
            # else ends a run of joined literals.
            prefix = re.compile(r'(?:u8|L|u|U)"').match(source, at)
            if prefix:
                at = prefix.end() - 1
            else:
                flush()
                at += 1
    flush()
    return found


def normal(text):
    return ' '.join(text.replace('&', '').split())


def shown_texts(top):
    texts = set()
    for room in ROOMS:
        for path in sorted((top / room).rglob('*')):
            if path.suffix in ('.cpp', '.h'):
                texts.update(normal(text) for text in literals(path.read_text(encoding='utf-8')))
    texts.discard('')
    return texts


def main():
    top = Path(sys.argv[1])
    guide = Path(sys.argv[2]) if len(sys.argv) > 2 else top / 'tools/dist/README-ru.txt.in'
    shown = shown_texts(top)
    quoted = [normal(a or b) for a, b in QUOTES.findall(guide.read_text(encoding='utf-8'))]
    unknown = [text for text in quoted if text not in shown]
    for text in unknown:
        print(f'{guide}: the program shows no text «{text}»')
    if not quoted:
        print(f'{guide}: quotes none of the program\'s texts')
    if unknown or not quoted:
        sys.exit(1)
    print(f'{len(quoted)} quoted texts, each one the program shows')


if __name__ == '__main__':
    main()
