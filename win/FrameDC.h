#pragma once
// The device context on which a window paints its own frame in WM_NCPAINT,
// clipped to the region the message names. The region is in screen
// coordinates, or 1 for the whole frame. Windows answers the obvious call,
// GetDCEx with DCX_WINDOW | DCX_INTERSECTRGN, with no DC unless an
// undocumented flag is added, so the window DC is clipped here by hand.
#include <windows.h>

namespace win {

class FrameDC {
public:
    FrameDC(HWND window, HRGN region);
    ~FrameDC();
    FrameDC(const FrameDC&) = delete;
    FrameDC& operator=(const FrameDC&) = delete;

    // Null where the system gave no DC: nothing may be drawn then.
    HDC Handle() const { return dc_; }
    // The window's rectangle in the DC's coordinates: its corner at (0, 0).
    RECT Box() const { return box_; }

private:
    HWND window_;
    HDC dc_ = nullptr;
    RECT box_{};
};

}  // namespace win
