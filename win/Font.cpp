#include "win/Font.h"

#include <cwchar>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "common/OpenTypeLayout.h"

namespace win {
namespace {

// Wine's ntdll exports this; Windows' does not (Wine's documented way to tell).
bool RunningUnderWine() {
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

HFONT CreateFace(const FontDesc& desc, const wchar_t* face, int dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(desc.height, dpi, 96);  // negative: character height, not cell height
    font.lfWeight = desc.bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = desc.underline;
    font.lfCharSet = desc.charset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// A memory device context with `font` selected, for asking about the font
// the system gives.
class FontContext {
public:
    explicit FontContext(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_) old_ = SelectObject(dc_, font);
    }
    ~FontContext() {
        if (!dc_) return;
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    FontContext(const FontContext&) = delete;
    FontContext& operator=(const FontContext&) = delete;
    HDC Handle() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// Stand-ins that Wine brings with it or that its Debian packages recommend;
// each is taken only where the system gives that very face and it is free of
// the fault. Fixed-pitch faces try fixed-pitch stand-ins first.
HFONT StandIn(const FontDesc& desc, int dpi) {
    std::vector<const wchar_t*> faces;
    if (desc.fixedPitch) faces = {L"Liberation Mono", L"Courier"};
    faces.push_back(L"Tahoma");
    for (const wchar_t* face : faces) {
        HFONT font = CreateFace(desc, face, dpi);
        if (font && ResolvedFace(font) == face && !PositionsMarksOnMarks(font)) return font;
        if (font) DeleteObject(font);
    }
    return nullptr;
}

}  // namespace

std::wstring ResolvedFace(HFONT font) {
    FontContext context(font);
    wchar_t face[LF_FACESIZE] = {};
    if (!context.Handle() || !GetTextFaceW(context.Handle(), LF_FACESIZE, face)) return {};
    return face;
}

bool PositionsMarksOnMarks(HFONT font) {
    FontContext context(font);
    if (!context.Handle()) return false;
    constexpr DWORD kGpos = 'G' | 'P' << 8 | 'O' << 16 | 'S' << 24;  // table tags are read as little-endian DWORDs
    const DWORD size = GetFontData(context.Handle(), kGpos, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0) return false;
    std::vector<std::uint8_t> gpos(size);
    if (GetFontData(context.Handle(), kGpos, 0, gpos.data(), size) != size) return false;
    // Text in code page 1251 is Latin, Cyrillic or neither (digits, signs).
    for (const char* script : {"latn", "cyrl", "DFLT"})
        if (ScriptUsesFeature(gpos, script, "mkmk")) return true;
    return false;
}

HFONT CreateFontFor(const FontDesc& desc, int dpi) {
    HFONT font = CreateFace(desc, desc.face, dpi);
    if (!font || !RunningUnderWine() || !PositionsMarksOnMarks(font)) return font;
    if (HFONT standIn = StandIn(desc, dpi)) {
        DeleteObject(font);
        return standIn;
    }
    return font;
}

}  // namespace win
