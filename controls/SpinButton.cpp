#include "controls/SpinButton.h"

#include <algorithm>

namespace win {

namespace {

// The arrows are small and sharp: a triangle of rows one pixel apart, whose
// widest row is 2 * reach + 1 pixels, the reach being kArrowReach at 96 dots
// per inch and growing with the screen's resolution as the field does. Each
// sits on the centre of the circle inscribed in its half, 0.29 of the size in
// from the half's corner.
constexpr int kArrowReach = 2;
constexpr int kArrowCentrePercent = 29;
constexpr int kPercent = 100;

struct Bevel {
    COLORREF light, dark;
};

Bevel BevelFor(bool sunken) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    return sunken ? Bevel{dark, light} : Bevel{light, dark};
}

void Line(HDC dc, POINT from, POINT to, COLORREF color) {
    SetDCPenColor(dc, color);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);  // the end point itself stays unpainted
}

// A filled arrow: `apexRow` is its one-pixel row, and rows widen by two
// pixels each towards `direction` (+1 down, -1 up).
void Arrow(HDC dc, int centreX, int apexRow, int direction, int reach, HBRUSH brush) {
    for (int row = 0; row <= reach; ++row) {
        const int y = apexRow + direction * row;
        const RECT run{centreX - row, y, centreX + row + 1, y + 1};
        FillRect(dc, &run, brush);
    }
}

}  // namespace

void PaintSpinButton(HDC dc, const RECT& square, spin::Half pressed) {
    const int size = square.right - square.left;
    const int x0 = square.left, y0 = square.top;
    const int last = size - 1;
    FillRect(dc, &square, GetSysColorBrush(COLOR_BTNFACE));

    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
    const bool upSunken = pressed == spin::Half::Up;
    const bool downSunken = pressed == spin::Half::Down;
    const Bevel up = BevelFor(upSunken);
    const Bevel down = BevelFor(downSunken);
    // Upper-left half: lit along the top and the left edge, shaded along the
    // diagonal, whose pixels (x + y == last) are its own.
    Line(dc, {x0, y0}, {x0 + size, y0}, up.light);
    Line(dc, {x0, y0}, {x0, y0 + size}, up.light);
    Line(dc, {x0, y0 + last}, {x0 + size, y0 - 1}, up.dark);
    // Lower-right half: lit just below the diagonal, shaded along the bottom
    // and the right edge.
    Line(dc, {x0 + 1, y0 + last}, {x0 + size, y0}, down.light);
    Line(dc, {x0 + 1, y0 + last}, {x0 + size, y0 + last}, down.dark);
    Line(dc, {x0 + last, y0 + 1}, {x0 + last, y0 + size}, down.dark);
    SelectObject(dc, oldPen);

    const HBRUSH arrow = GetSysColorBrush(COLOR_BTNTEXT);
    const int inset = size * kArrowCentrePercent / kPercent;  // from the upper-left corner
    const int mirrored = last - inset;                        // its mirror across the diagonal
    const int upShift = upSunken ? 1 : 0;
    const int downShift = downSunken ? 1 : 0;
    const int reach = MulDiv(kArrowReach, GetDeviceCaps(dc, LOGPIXELSY), 96);
    Arrow(dc, x0 + inset + upShift, y0 + inset - 1 + upShift, +1, reach, arrow);
    Arrow(dc, x0 + mirrored + downShift, y0 + mirrored + 1 + downShift, -1, reach, arrow);
}

}  // namespace win
