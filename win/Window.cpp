#include "win/Window.h"

#include "win/Text.h"

namespace win {

std::string Window::Text() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void Window::SetText(std::string_view cp1251) const { SetWindowTextW(hwnd_, Widen(cp1251).c_str()); }

}  // namespace win
