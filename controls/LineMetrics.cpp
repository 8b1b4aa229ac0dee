#include "controls/LineMetrics.h"


#include <algorithm>
#include <numeric>

#include "win/SystemLibrary.h"
namespace win {

namespace {

// Glyph buffer size that Uniscribe asks for: one and a half per character, and some.
int GlyphRoom(int characters) { return characters * 3 / 2 + 16; }

}  // namespace

LineMetrics::LineMetrics(HDC dc, std::wstring_view text, int averageWidth) {
    if (text.empty()) return;
    const int size = static_cast<int>(text.size());
    SCRIPT_TABDEF tabs{};
    tabs.iScale = averageWidth;  // default tab stops, as in an edit control
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    const HRESULT result =
        Usp10().ScriptStringAnalyse(dc, text.data(), size, GlyphRoom(size), -1, SSA_LINK | SSA_FALLBACK | SSA_GLYPHS | SSA_TAB,
                            -1, nullptr, nullptr, nullptr, &tabs, nullptr, &analysis);
    advances_.resize(text.size());
    if (SUCCEEDED(result)) {
        Usp10().ScriptStringGetLogicalWidths(analysis, advances_.data());
        width_ = Usp10().ScriptString_pSize(analysis)->cx;
        Usp10().ScriptStringFree(&analysis);
    } else {
        // Without Uniscribe, plain GDI measures are near enough.
        SIZE whole{};
        GetTextExtentExPointW(dc, text.data(), size, 0, nullptr, advances_.data(), &whole);
        std::adjacent_difference(advances_.begin(), advances_.end(), advances_.begin());
        width_ = whole.cx;
    }
    ends_.resize(text.size());
    std::partial_sum(advances_.begin(), advances_.end(), ends_.begin());
}

int LineMetrics::IndexAt(int x) const {
    if (x <= 0 || ends_.empty()) return 0;
    const auto after = std::lower_bound(ends_.begin(), ends_.end(), x);
    const auto index = static_cast<int>(after - ends_.begin());
    if (after == ends_.end()) return index;
    // Past the middle of the character under `x`, the boundary behind it is nearer.
    const int left = X(index);
    return index + ((x - left) * 2 >= *after - left ? 1 : 0);
}

}  // namespace win
