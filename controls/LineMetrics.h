#pragma once
// Where the characters of one line of text fall in a font. Lines are laid out
// by Uniscribe as Windows' edit control lays them out (kerning, tabs), so
// that text in the centred memo stands exactly where an edit control puts it.
#include <windows.h>

#include <string_view>
#include <vector>

namespace win {

class LineMetrics {
public:
    LineMetrics() = default;
    // `dc` holds the font; `averageWidth` (of a letter) sets the tab stops.
    LineMetrics(HDC dc, std::wstring_view text, int averageWidth);

    int Width() const { return width_; }
    // The left edge of character `index`, or the width for the end of the line.
    int X(int index) const { return index <= 0 ? 0 : ends_[static_cast<std::size_t>(index) - 1]; }
    // The character boundary nearest to `x`.
    int IndexAt(int x) const;
    // The advance of each character, for ExtTextOut.
    const int* Advances() const { return advances_.data(); }
    int Size() const { return static_cast<int>(advances_.size()); }

private:
    std::vector<int> advances_;
    std::vector<int> ends_;  // ends_[i]: where character i ends
    int width_ = 0;
};

}  // namespace win
