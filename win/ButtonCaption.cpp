#include "win/ButtonCaption.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <string>

#include "win/HighContrast.h"
#include "win/SystemLibrary.h"

namespace win {

namespace {

struct ButtonState {
    bool pressed, disabled, hot, isDefault, focusShown, prefixShown;
};

ButtonState StateOf(const NMCUSTOMDRAW& draw) {
    const HWND button = draw.hdr.hwndFrom;
    const auto ui = static_cast<DWORD>(SendMessageW(button, WM_QUERYUISTATE, 0, 0));
    const auto style = static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE));
    return {(draw.uItemState & CDIS_SELECTED) != 0,
            (draw.uItemState & CDIS_DISABLED) != 0 || !IsWindowEnabled(button),
            (draw.uItemState & CDIS_HOT) != 0,
            (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
            (draw.uItemState & CDIS_FOCUS) != 0 && !(ui & UISF_HIDEFOCUS),
            !(ui & UISF_HIDEACCEL)};
}

// The themed face; the rectangle left for the caption is returned.
RECT DrawThemedFace(HTHEME theme, const NMCUSTOMDRAW& draw, const ButtonState& s) {
    const int part = BP_PUSHBUTTON;
    const int state = s.disabled ? PBS_DISABLED
                      : s.pressed ? PBS_PRESSED
                      : s.hot     ? PBS_HOT
                      : s.isDefault ? PBS_DEFAULTED
                                    : PBS_NORMAL;
    RECT bounds = draw.rc;
    if (Uxtheme().IsThemeBackgroundPartiallyTransparent(theme, part, state))
        Uxtheme().DrawThemeParentBackground(draw.hdr.hwndFrom, draw.hdc, &bounds);
    Uxtheme().DrawThemeBackground(theme, draw.hdc, part, state, &bounds, nullptr);
    RECT content = bounds;
    Uxtheme().GetThemeBackgroundContentRect(theme, draw.hdc, part, state, &bounds, &content);
    return content;
}

// The classic face: a black frame round the default button, sunken while pressed.
RECT DrawClassicFace(const NMCUSTOMDRAW& draw, const ButtonState& s) {
    RECT face = draw.rc;
    if (s.isDefault) {
        FrameRect(draw.hdc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
    }
    if (s.pressed && s.isDefault) {
        FrameRect(draw.hdc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&face, -1, -1);
        FillRect(draw.hdc, &face, GetSysColorBrush(COLOR_BTNFACE));
    } else {
        DrawFrameControl(draw.hdc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (s.pressed ? DFCS_PUSHED : 0));
    }
    RECT content = face;
    InflateRect(&content, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    if (s.pressed) OffsetRect(&content, 1, 1);
    return content;
}

std::wstring CaptionOf(HWND button) {
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(button, caption.data(), static_cast<int>(caption.size()))));
    return caption;
}

}  // namespace

LRESULT DrawButtonWithCaptionColor(const NMCUSTOMDRAW& draw, COLORREF color) {
    if (draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
    const HWND button = draw.hdr.hwndFrom;
    const ButtonState s = StateOf(draw);

    RECT content;
    if (HTHEME theme = Uxtheme().OpenThemeData(button, L"BUTTON")) {
        content = DrawThemedFace(theme, draw, s);
        Uxtheme().CloseThemeData(theme);
    } else {
        content = DrawClassicFace(draw, s);
    }

    const std::wstring caption = CaptionOf(button);
    const HGDIOBJ previousFont = SelectObject(draw.hdc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    const int previousMode = SetBkMode(draw.hdc, TRANSPARENT);
    // A high-contrast scheme gives every caption its own button-text colour.
    const COLORREF shown = s.disabled ? GetSysColor(COLOR_GRAYTEXT) : HighContrastOn() ? GetSysColor(COLOR_BTNTEXT) : color;
    const COLORREF previousColor = SetTextColor(draw.hdc, shown);
    RECT text = content;
    DrawTextW(draw.hdc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | (s.prefixShown ? 0 : DT_HIDEPREFIX));
    SetTextColor(draw.hdc, previousColor);
    SetBkMode(draw.hdc, previousMode);
    SelectObject(draw.hdc, previousFont);

    if (s.focusShown) {
        RECT focus = content;
        InflateRect(&focus, -1, -1);
        DrawFocusRect(draw.hdc, &focus);
    }
    return CDRF_SKIPDEFAULT;
}

}  // namespace win
