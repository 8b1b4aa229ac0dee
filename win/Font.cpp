#include "win/Font.h"

#include <cwchar>

namespace win {

HFONT CreateFontFor(const FontSpec& spec, int dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(spec.height, dpi, 96);  // negative: character height, not cell height
    font.lfWeight = spec.bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = spec.underline;
    font.lfCharSet = spec.charset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    wcsncpy(font.lfFaceName, spec.face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

}  // namespace win
