#!/usr/bin/env python3
"""Every relative link and #anchor in README.md and docs/*.md resolves.

A link names a file or folder of the repository, optionally with an anchor;
an anchor must be one that GitHub makes for a heading of the page it points
to: the heading's text lower-cased, punctuation dropped, blanks turned into
'-', and '-1', '-2' ... added to repeats. Links inside code are not links.

Usage: links_resolve.py <top folder>
"""
import re
import sys
from pathlib import Path

FENCE = re.compile(r'^ {0,3}(```|~~~)')
HEADING = re.compile(r'^ {0,3}(#{1,6})[ \t]+(.*?)(?:[ \t]+#+)?[ \t]*$')
CODE_SPAN = re.compile(r'(`+)(.+?)\1')
INLINE_LINK = re.compile(r'!?\[((?:[^\[\]]|\[[^\]]*\])*)\]\(\s*<?([^)\s>]*)>?(?:\s+"[^"]*")?\s*\)')
REF_DEFINITION = re.compile(r'^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$')
HTML_TARGET = re.compile(r'<(?:a|img)\b[^>]*?\b(?:href|src)\s*=\s*"([^"]*)"', re.IGNORECASE)
EXTERNAL = re.compile(r'^[a-zA-Z][a-zA-Z0-9+.-]*:')


def prose_lines(text):
    """The page's lines outside fenced and indented code blocks."""
    fenced = False
    previous_blank = True
    in_indented = False
    for number, line in enumerate(text.split('\n'), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if fenced:
            continue
        blank = not line.strip()
        # An indented block starts only after a blank line (it cannot
        # continue a paragraph or a list item's text).
        if line.startswith('    ') and (previous_blank or in_indented) and not blank:
            in_indented = True
            previous_blank = False
            continue
        if not blank:
            in_indented = False
        previous_blank = blank
        yield number, line


def plain_text(markdown):
    """What a heading shows: code marks and link targets gone."""
    text = INLINE_LINK.sub(lambda m: m.group(1), markdown)
    text = CODE_SPAN.sub(lambda m: m.group(2), text)
    return re.sub(r'<[^>]+>', '', text)


def slug(heading):
    text = plain_text(heading).strip().lower()
    text = ''.join(c for c in text if c.isalnum() or c in ' -_')
    return text.replace(' ', '-')


def anchors(page):
    seen = {}
    result = set()
    for _, line in prose_lines(page.read_text(encoding='utf-8')):
        match = HEADING.match(line)
        if not match:
            continue
        base = slug(match.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        result.add(base if count == 0 else f'{base}-{count}')
    return result


def targets(text):
    for number, line in prose_lines(text):
        definition = REF_DEFINITION.match(line)
        if definition:
            yield number, definition.group(1)
            continue
        outside_code = CODE_SPAN.sub('', line)
        for match in INLINE_LINK.finditer(outside_code):
            yield number, match.group(2)
        for match in HTML_TARGET.finditer(outside_code):
            yield number, match.group(1)


def broken_links(top):
    pages = [top / 'README.md'] + sorted((top / 'docs').glob('*.md'))
    for page in pages:
        for number, target in targets(page.read_text(encoding='utf-8')):
            where = f'{page.relative_to(top)}:{number}: {target}'
            if not target:
                yield f'{where}: empty link'
                continue
            if EXTERNAL.match(target) or target.startswith('//'):
                continue
            path, _, anchor = target.partition('#')
            resolved = (page.parent / path if path else page).resolve()
            if top.resolve() not in [resolved, *resolved.parents]:
                yield f'{where}: points outside the repository'
            elif not resolved.exists():
                yield f'{where}: no such file'
            elif anchor:
                if resolved.suffix != '.md' or resolved.is_dir():
                    yield f'{where}: an anchor into a page that has no headings'
                elif anchor not in anchors(resolved):
                    yield f'{where}: no heading makes the anchor #{anchor}'


def main():
    top = Path(sys.argv[1])
    broken = list(broken_links(top))
    for line in broken:
        print(line)
    if broken:
        sys.exit(1)
    print('every relative link and anchor resolves')


if __name__ == '__main__':
    main()
