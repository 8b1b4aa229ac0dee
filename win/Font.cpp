#include "win/Font.h"

#include <cwchar>

namespace win {

HFONT CreateFontFor(const FontDesc& desc, int dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(desc.height, dpi, 96);  // negative: character height, not cell height
    font.lfWeight = desc.bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = desc.underline;
    font.lfCharSet = desc.charset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    wcsncpy(font.lfFaceName, desc.face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

}  // namespace win
