#include "win/Text.h"

#include <windows.h>

namespace win {

namespace {

constexpr UINT kCodePage = 1251;

// Converts straight into `Out`'s own storage, so no other buffer holds the text.
template <class Out>
Out WidenInto(std::string_view cp1251) {
    if (cp1251.empty()) return {};
    const int size = static_cast<int>(cp1251.size());
    Out out(static_cast<std::size_t>(MultiByteToWideChar(kCodePage, 0, cp1251.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(kCodePage, 0, cp1251.data(), size, out.data(), static_cast<int>(out.size()));
    return out;
}

}  // namespace

std::wstring Widen(std::string_view cp1251) { return WidenInto<std::wstring>(cp1251); }

WipedWString WidenWiped(std::string_view cp1251) { return WidenInto<WipedWString>(cp1251); }

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    std::string out(WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, utf16.data(), size, nullptr, 0, "?", nullptr), '\0');
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, utf16.data(), size, out.data(), static_cast<int>(out.size()), "?", nullptr);
    return out;
}

}  // namespace win
