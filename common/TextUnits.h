#pragma once
// Steps through a text by the units a screen reader reads it in: a character
// is a caret stop (a CR LF is one, and so is a surrogate pair), a word is what
// Ctrl+arrows step over (its letters and the blanks behind them, or a line
// break), a line is its characters and its line break, and the document is
// the whole text. The start of each unit is where moves by that unit stop;
// the end of the text is a stop as well. The break belongs to its line so
// that an empty line is still one line break long.
#include <utility>

#include "common/TextBuffer.h"

enum class TextUnit { Character, Word, Line, Document };

// The unit holding `position`, as [start, end). At the end of the text a
// character is empty.
std::pair<int, int> EnclosingUnit(const TextBuffer& text, TextUnit unit, int position);

// Moves `position` by `count` unit starts (backwards when negative); a
// position inside a unit takes one step to reach its own start or the next.
// Returns the steps taken, fewer than asked at either end of the text.
int MoveByUnits(const TextBuffer& text, TextUnit unit, int& position, int count);
