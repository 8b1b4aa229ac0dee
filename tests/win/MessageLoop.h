#pragma once
// What the program's message loop does, driven by hand from in-process tests.
#include <windows.h>

#include <initializer_list>

#include "win/Form.h"

namespace wintest {

// Handles every message waiting in this thread's queue.
inline void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Holds exactly these modifier keys, as GetKeyState sees them, for the keys
// that follow; HoldKeys({}) lets them all go.
inline void HoldKeys(std::initializer_list<int> keys) {
    BYTE state[256];
    GetKeyboardState(state);
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU}) state[key] = 0;
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
}

// A key as the message loop meets it: the form's dialog keys first, then the
// focused window, with the character that the key types.
inline void PressKey(win::Form& form, WORD key) {
    MSG message{GetFocus() ? GetFocus() : form.Handle(), WM_KEYDOWN, key, 1, 0, {}};
    if (!form.PreTranslateKey(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Pump();
}

}  // namespace wintest
