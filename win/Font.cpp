#include "win/Font.h"

#include <cwchar>
#include <span>
#include <string_view>

#include "common/OpenTypeLayout.h"

namespace win {
namespace {

HFONT CreateFace(const FontDesc& desc, const wchar_t* face, int dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(desc.height, dpi, 96);  // negative: character height, not cell height
    font.lfWeight = desc.bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = desc.underline;
    font.lfCharSet = desc.charset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = desc.fixedPitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE;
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

// The script tag under which Wine's Uniscribe shapes digits and signs, which
// belong to no script: the one it takes from the font's character set
// (get_opentype_script in Wine's dlls/usp10/shape.c).
std::string_view CharsetScript(UINT charset) {
    switch (charset) {
        case RUSSIAN_CHARSET: return "cyrl";
        case GREEK_CHARSET: return "grek";
        case CHINESEBIG5_CHARSET:
        case GB2312_CHARSET: return "hani";
        case HANGUL_CHARSET: return "hang";
        case SHIFTJIS_CHARSET: return "kana";
        case ARABIC_CHARSET: return "arab";
        case HEBREW_CHARSET: return "hebr";
        case THAI_CHARSET: return "thai";
        default: return "latn";
    }
}

// Stand-ins that Wine brings with it or that its Debian packages recommend,
// in order; the fixed-pitch ones, first, only for a fixed-pitch face. The
// last, Wine's bitmap font System, has no GPOS table at all: Wine 8 and
// Wine 10 give it as itself for code page 1251, in the project's prefix and
// in a new one alike, except where Wine 8 finds none of its own fonts
// (docs/choices.md).
constexpr const wchar_t* kStandIns[] = {L"Liberation Mono", L"Courier", L"Tahoma", L"System"};
constexpr std::size_t kFixedPitchStandIns = 2;

}  // namespace

bool RunningUnderWine() {
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

std::wstring ResolvedFace(HFONT font) { return Given(font).face; }

GivenFont Given(HFONT font) {
    FontContext context(font);
    GivenFont given;
    const HDC dc = context.Handle();
    if (!dc) return given;
    wchar_t face[LF_FACESIZE] = {};
    if (GetTextFaceW(dc, LF_FACESIZE, face)) given.face = face;
    given.charset = UINT(GetTextCharsetInfo(dc, nullptr, 0));
    constexpr DWORD kGpos = 'G' | 'P' << 8 | 'O' << 16 | 'S' << 24;  // table tags are read as little-endian DWORDs
    const DWORD size = GetFontData(dc, kGpos, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0) return given;
    given.gpos.resize(size);
    if (GetFontData(dc, kGpos, 0, given.gpos.data(), size) != size) given.gpos.clear();
    return given;
}

bool FaultsUnderWine(const GivenFont& font) {
    if (font.gpos.empty()) return false;
    // Text in code page 1251 is Latin, Cyrillic, or digits and signs; Wine
    // applies the same three positioning features to each.
    const std::string_view scripts[] = {"latn", "cyrl", CharsetScript(font.charset)};
    static constexpr std::string_view kFeatures[] = {"kern", "mark", "mkmk"};
    return ReachesMarkAttachment(font.gpos, scripts, kFeatures).reached;
}

bool FaultsUnderWine(HFONT font) { return FaultsUnderWine(Given(font)); }

HFONT CreateFontFreeOfFault(const FontDesc& desc, int dpi, const std::function<GivenFont(HFONT)>& given) {
    HFONT font = CreateFace(desc, desc.face, dpi);
    if (!font || !FaultsUnderWine(given(font))) return font;
    DeleteObject(font);
    std::span<const wchar_t* const> faces = kStandIns;
    if (!desc.fixedPitch) faces = faces.subspan(kFixedPitchStandIns);
    for (const wchar_t* face : faces) {
        font = CreateFace(desc, face, dpi);
        if (!font) continue;
        if (face == faces.back()) break;
        const GivenFont standIn = given(font);
        if (standIn.face == face && !FaultsUnderWine(standIn)) break;
        DeleteObject(font);
    }
    return font;
}

HFONT CreateFontFor(const FontDesc& desc, int dpi) {
    if (!RunningUnderWine()) return CreateFace(desc, desc.face, dpi);
    return CreateFontFreeOfFault(desc, dpi, Given);
}

}  // namespace win
