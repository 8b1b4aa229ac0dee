#pragma once
// The screen's resolution as each window sees it. Windows 8.1 and 10 give a
// window declared aware of each monitor's resolution (the manifest) the dots
// per inch of the monitor it is on and tell it of a change (WM_DPICHANGED);
// Vista to 8 give one resolution for the whole session. The functions that
// only later versions of user32 have are looked up once, here, at run time.
#include <windows.h>

namespace win {

// WM_DPICHANGED (Windows 8.1), which headers for Vista do not name.
constexpr UINT kDpiChangedMessage = 0x02E0;

// user32's functions that Vista lacks; each is null where the system lacks it.
// Tests put stand-ins here to see the windows at another resolution.
struct DpiCalls {
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;                              // Windows 10 1607
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;  // Windows 10 1607
    BOOL(WINAPI* enableNonClientDpiScaling)(HWND) = nullptr;                    // Windows 10 1607
};
DpiCalls& DpiFunctions();

// The dots per inch of `window`: its monitor's where the system tells each
// window its own, else the session's.
int WindowDpi(HWND window);
// The window size whose client area is `client` at `dpi` dots per inch.
RECT FrameForClient(RECT client, DWORD style, DWORD exStyle, int dpi);
// For a window that Windows tells of a change of resolution (WM_NCCREATE of
// a top-level window): its title bar and borders follow the monitor too,
// where only the first awareness of each monitor was granted.
void ScaleNonClientArea(HWND window);

}  // namespace win
