#include "common/TextUnits.h"

namespace {

int NextStop(const TextBuffer& text, TextUnit unit, int position) {
    switch (unit) {
    case TextUnit::Character:
        return text.Next(position);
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
