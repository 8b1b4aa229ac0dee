#pragma once
// Drawing of a count field's spin button: one square divided along its
// diagonal from the lower-left to the upper-right corner into an upper-left
// half with an up arrow and a lower-right half with a down arrow.
#include <windows.h>

#include "common/SpinRules.h"

namespace win {

// Paints the button into `square` (its width is its size); the `pressed`
// half is drawn sunken with its arrow moved one pixel down and right.
void PaintSpinButton(HDC dc, const RECT& square, spin::Half pressed);

}  // namespace win
