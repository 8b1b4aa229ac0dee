#include "win/Dpi.h"

namespace win {

namespace {

// user32 is in every process of ours, so it is not loaded here, only asked.
template <class Function>
void LookUp(Function& function, const char* name) {
    if (const HMODULE user32 = GetModuleHandleW(L"user32.dll"))
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

DpiCalls LookedUp() {
    DpiCalls calls;
    LookUp(calls.getDpiForWindow, "GetDpiForWindow");
    LookUp(calls.adjustWindowRectExForDpi, "AdjustWindowRectExForDpi");
    LookUp(calls.enableNonClientDpiScaling, "EnableNonClientDpiScaling");
    return calls;
}

int SessionDpi() {
    const HDC screen = GetDC(nullptr);
    if (!screen) return USER_DEFAULT_SCREEN_DPI;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

DpiCalls& DpiFunctions() {
    static DpiCalls calls = LookedUp();
    return calls;
}

int WindowDpi(HWND window) {
    if (DpiFunctions().getDpiForWindow && window)
        if (const UINT dpi = DpiFunctions().getDpiForWindow(window)) return static_cast<int>(dpi);
    return SessionDpi();
}

RECT FrameForClient(RECT client, DWORD style, DWORD exStyle, int dpi) {
    RECT frame = client;
    if (DpiFunctions().adjustWindowRectExForDpi && DpiFunctions().adjustWindowRectExForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        return frame;
    frame = client;
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return frame;
}

void ScaleNonClientArea(HWND window) {
    if (DpiFunctions().enableNonClientDpiScaling) DpiFunctions().enableNonClientDpiScaling(window);
}

}  // namespace win
