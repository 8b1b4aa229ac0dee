#include "common/TextUnits.h"

namespace {

int NextStop(const TextBuffer& text, TextUnit unit, int position) {
    switch (unit) {
    case TextUnit::Character:
        return text.Next(position);
    case TextUnit::Word: {
        // As Ctrl+Right: to the next word, and from a line's end over its break.
        const int line = text.LineOf(position);
        if (position != text.LineEnd(line)) return text.WordEnd(position);
        return line + 1 < text.LineCount() ? text.LineStart(line + 1) : text.Length();
    }
    case TextUnit::Line: {
        const int line = text.LineOf(position) + 1;
        return line < text.LineCount() ? text.LineStart(line) : text.Length();
    }
    case TextUnit::Document:
        break;
    }
    return text.Length();
}

int PreviousStop(const TextBuffer& text, TextUnit unit, int position) {
    switch (unit) {
    case TextUnit::Character:
        return text.Previous(position);
    case TextUnit::Word: {
        // As Ctrl+Left: to the start of a word, and from a line's start back over the break before it.
        const int line = text.LineOf(position);
        if (position != text.LineStart(line)) return text.WordStart(position);
        return line > 0 ? text.LineEnd(line - 1) : 0;
    }
    case TextUnit::Line: {
        const int line = text.LineOf(position);
        if (text.LineStart(line) < position) return text.LineStart(line);
        return line > 0 ? text.LineStart(line - 1) : 0;
    }
    case TextUnit::Document:
        break;
    }
    return 0;
}

}  // namespace

std::pair<int, int> EnclosingUnit(const TextBuffer& text, TextUnit unit, int position) {
    position = text.Clamp(position);
    switch (unit) {
    case TextUnit::Character:
        return {position, text.Next(position)};
    case TextUnit::Word: {
        // At a line's end the unit is its line break; elsewhere the word of the character at `position`.
        const int start = position == text.LineEnd(text.LineOf(position)) ? position : text.WordStart(position + 1);
        return {start, NextStop(text, unit, start)};
    }
    case TextUnit::Line: {
        const int start = text.LineStart(text.LineOf(position));
        return {start, NextStop(text, unit, start)};
    }
    case TextUnit::Document:
        break;
    }
    return {0, text.Length()};
}

int MoveByUnits(const TextBuffer& text, TextUnit unit, int& position, int count) {
    position = text.Clamp(position);
    int moved = 0;
    while (moved != count) {
        const int next = count > 0 ? NextStop(text, unit, position) : PreviousStop(text, unit, position);
        if (next == position) break;
        position = next;
        moved += count > 0 ? 1 : -1;
    }
    return moved;
}
