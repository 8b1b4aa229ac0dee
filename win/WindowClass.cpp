#include "win/WindowClass.h"

namespace win {

ATOM RegisterWindowClass(WNDPROC procedure, const WindowClass& windowClass) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = windowClass.style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    if (windowClass.icon) {
        wc.hIcon = LoadIconW(wc.hInstance, windowClass.icon);
        wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, windowClass.icon, IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    }
    wc.hCursor = LoadCursorW(nullptr, windowClass.cursor);
    wc.hbrBackground = windowClass.background;
    wc.lpszClassName = windowClass.name;
    return RegisterClassExW(&wc);
}

}  // namespace win
