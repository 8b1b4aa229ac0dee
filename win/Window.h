#pragma once
// A thin, non-owning handle to a window, speaking cp1251 to the program.
#include <windows.h>

#include <string>
#include <string_view>

namespace win {

class Window {
public:
    Window() = default;
    explicit Window(HWND handle) : hwnd_(handle) {}

    HWND Handle() const { return hwnd_; }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageW(hwnd_, message, wParam, lParam);
    }

    std::string Text() const;
    void SetText(std::string_view cp1251) const;

    void SetEnabled(bool enabled) const { EnableWindow(hwnd_, enabled); }
    bool Visible() const { return IsWindowVisible(hwnd_) != FALSE; }

protected:
    HWND hwnd_ = nullptr;
};

}  // namespace win
