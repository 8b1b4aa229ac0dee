#pragma once
#include <windows.h>

#include <string>

namespace win {

// A font as a window layout names it: face, character height in pixels at
// 96 dots per inch, style and character set. A fixed-pitch face keeps a
// fixed-pitch stand-in where one is needed (see CreateFontFor).
struct FontDesc {
    const wchar_t* face;
    int height;
    bool bold = false;
    bool underline = false;
    BYTE charset = DEFAULT_CHARSET;
    bool fixedPitch = false;
};

// Creates the font for the screen's resolution; the caller owns it.
//
// Under Wine, a face that resolves to a font which positions marks on marks
// (OpenType 'mkmk') for Latin or Cyrillic text is replaced by a stand-in: Wine's
// Uniscribe (measured in Wine 10.0) reads before the first glyph of a run while
// it applies that feature and ends the program, in every edit control that
// holds a digit followed by a Cyrillic letter. Windows' own Uniscribe has no such
// fault, so on Windows every face is the one named.
HFONT CreateFontFor(const FontDesc& desc, int dpi);

// The face the system gives for `font` (not always the one asked for).
std::wstring ResolvedFace(HFONT font);

// Would Wine's shaping fault on text in `font`? (The rule above, asked of the
// font the system gives; true or false on any system.)
bool PositionsMarksOnMarks(HFONT font);

}  // namespace win
