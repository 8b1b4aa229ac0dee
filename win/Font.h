#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace win {

// A font as a window layout names it: face, character height in pixels at
// 96 dots per inch, style and character set. A fixed-pitch face is asked for
// as fixed-pitch, so that where the system lacks it the system's choice is
// fixed-pitch too, and it keeps a fixed-pitch stand-in where one is needed
// (see CreateFontFor).
struct FontDesc {
    const wchar_t* face;
    int height;
    bool bold = false;
    bool underline = false;
    BYTE charset = DEFAULT_CHARSET;
    bool fixedPitch = false;
};

// Wine's ntdll exports wine_get_version and Windows' does not: Wine's own
// documented way to tell.
bool RunningUnderWine();

// Creates the font for the screen's resolution; the caller owns it.
//
// Under Wine, a face that resolves to a font whose positioning Wine's
// Uniscribe faults on (FaultsUnderWine) is replaced by a stand-in: Wine's
// Uniscribe (measured in Wine 10.0) reads before the first glyph of a run
// while it attaches a mark to a mark and ends the program, in every edit
// control that holds a digit followed by a Cyrillic letter. Windows' own
// Uniscribe has no such fault, so on Windows every face is the one named.
HFONT CreateFontFor(const FontDesc& desc, int dpi);

// The face the system gives for `font` (not always the one asked for).
std::wstring ResolvedFace(HFONT font);

// What the system gives for a font: its face, its character set and its
// GPOS table (empty where the font has none, as bitmap fonts have none).
struct GivenFont {
    std::wstring face;
    UINT charset = DEFAULT_CHARSET;
    std::vector<std::uint8_t> gpos;
};
GivenFont Given(HFONT font);

// Would Wine's shaping fault on text in code page 1251 in this font? True
// where the positioning Wine applies to Latin, Cyrillic and digit runs can
// attach a mark to a ligature or to a mark (common/OpenTypeLayout.h says
// how that is read). True or false on any system.
bool FaultsUnderWine(const GivenFont& font);
bool FaultsUnderWine(HFONT font);

// The stand-in chain that CreateFontFor runs under Wine, asking the system
// through `given` (a seam: tests make any face fault). The face named, else
// the first stand-in that the system gives as that very face and that does
// not fault, else the chain's last stand-in, a bitmap font with no GPOS table
// at all, whatever the system says of it.
HFONT CreateFontFreeOfFault(const FontDesc& desc, int dpi, const std::function<GivenFont(HFONT)>& given);

}  // namespace win
