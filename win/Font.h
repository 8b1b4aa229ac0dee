#pragma once
#include <windows.h>

namespace win {

// A font as a window layout names it: face, character height in pixels at
// 96 dots per inch, style and character set.
struct FontSpec {
    const wchar_t* face;
    int height;
    bool bold = false;
    bool underline = false;
    BYTE charset = DEFAULT_CHARSET;
};

// Creates the font for the screen's resolution; the caller owns it.
HFONT CreateFontFor(const FontSpec& spec, int dpi);

}  // namespace win
