#pragma once
#include <windows.h>

namespace win {

// A font as a window layout names it: face, character height in pixels at
// 96 dots per inch, style and character set.
struct FontDesc {
    const wchar_t* face;
    int height;
    bool bold = false;
    bool underline = false;
    BYTE charset = DEFAULT_CHARSET;
};

// Creates the font for the screen's resolution; the caller owns it.
HFONT CreateFontFor(const FontDesc& desc, int dpi);

}  // namespace win
