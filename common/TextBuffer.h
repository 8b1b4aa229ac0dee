#pragma once
// The text of a multi-line text box: UTF-16 characters in lines separated by
// CR LF, with the start of every line kept so that a line is found without
// scanning the text. Large texts (a megabyte of passwords) are edited in place:
// an edit costs the size of the change plus one pass over the line starts.
// The text is passwords: every block it leaves and every character an edit
// removes is wiped.
#include <string>
#include <string_view>
#include <vector>

#include "common/Wiped.h"

class TextBuffer {
public:
    TextBuffer();

    const WipedWString& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }

    // An empty text has one empty line; a text ending in CR LF has an empty last line.
    int LineCount() const { return static_cast<int>(lineStarts_.size()); }
    int LineStart(int line) const { return lineStarts_[static_cast<std::size_t>(line)]; }
    // Characters of the line, without its line break.
    int LineLength(int line) const;
    int LineEnd(int line) const { return LineStart(line) + LineLength(line); }
    std::wstring_view LineText(int line) const;
    // The line holding a position (0..Length()).
    int LineOf(int position) const;

    // Replaces the characters [start, end) with `text`; a lone CR or LF in it
    // becomes CR LF. Positions are clamped (see Clamp). Returns the position
    // just behind the inserted text.
    int Replace(int start, int end, std::wstring_view text);

    // Brings a position into 0..Length() and out of the middle of a CR LF or
    // of a surrogate pair.
    int Clamp(int position) const;
    // The next and the previous caret stop: one character, a whole CR LF, or
    // the two halves of a surrogate pair (a character beyond the basic plane).
    int Next(int position) const;
    int Previous(int position) const;
    // Word boundaries within the line of `position`, for Ctrl+arrows and double clicks.
    int WordStart(int position) const;
    int WordEnd(int position) const;

private:
    // Whether the two units at `position` are one caret stop: CR LF or a surrogate pair.
    bool IsPair(int position) const;

    WipedWString text_;
    std::vector<int> lineStarts_;
};

// `text` with every lone CR and lone LF turned into CR LF.
WipedWString WithCrLf(std::wstring_view text);
