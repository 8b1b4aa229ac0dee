#pragma once
// A push button's caption in a colour of its own. Push buttons ignore the
// colour of WM_CTLCOLORBTN, so the button is painted through its custom draw
// notification: its face as the system draws it (the visual style where one
// is active, the classic face otherwise) with the default frame, the pressed,
// hot and disabled states and the focus rectangle, then the caption. Under a
// high-contrast scheme the caption takes the scheme's button-text colour.
#include <windows.h>
#include <commctrl.h>

namespace win {

// The answer to the button's NM_CUSTOMDRAW: before painting it paints the
// whole button and skips the button's own painting.
LRESULT DrawButtonWithCaptionColor(const NMCUSTOMDRAW& draw, COLORREF color);

}  // namespace win
