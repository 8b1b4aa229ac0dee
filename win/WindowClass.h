#pragma once
// Window classes of our own: registered once per process, at first use, each
// with WindowProcOf<T> as its procedure.
#include <windows.h>

#include "win/WindowProc.h"

namespace win {

struct WindowClass {
    const wchar_t* name;
    UINT style = 0;
    const wchar_t* cursor = IDC_ARROW;  // a pointer of the system
    const wchar_t* icon = nullptr;      // an icon group of the executable, large and small
    HBRUSH background = nullptr;
};

ATOM RegisterWindowClass(WNDPROC procedure, const WindowClass& windowClass);

// The class whose windows' messages go to T::HandleMessage.
template <class T>
ATOM ClassAtomOf(const WindowClass& windowClass) {
    static const ATOM atom = RegisterWindowClass(&WindowProcOf<T>, windowClass);
    return atom;
}

}  // namespace win
