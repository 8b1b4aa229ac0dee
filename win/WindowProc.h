#pragma once
// The window procedure of every window class of our own. The object behind a
// window arrives as CreateWindowEx's last argument at WM_NCCREATE and is kept
// in the window's GWLP_USERDATA. No error leaves for Windows: each goes to the
// application's default handler and the message counts as handled.
#include <windows.h>

#include "win/Application.h"

namespace win {

template <class T>
LRESULT CALLBACK WindowProcOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    T* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        App().HandleException();
        return 0;
    }
}

}  // namespace win
