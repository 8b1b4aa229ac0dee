#include "win/Clipboard.h"

#include <cstring>
#include <initializer_list>
#include <span>

#include "common/Wiped.h"

namespace win {

namespace {

// Registered formats that Windows reads on the clipboard (learn.microsoft.com,
// "Clipboard Formats", "Cloud Clipboard and Clipboard History Formats"): the
// first with any data keeps every format from history and from other
// devices, the other two as a DWORD 0 each keep them from one of the two.
// Systems that know none of them ignore them.
constexpr const wchar_t* kKeptOutFormats[] = {
    L"ExcludeClipboardContentFromMonitorProcessing",
    L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard",
};
constexpr DWORD kNo = 0;

// Zeros a global memory block, as much of it as can be locked.
void WipeGlobal(HGLOBAL memory) {
    if (void* bytes = GlobalLock(memory)) {
        WipeBytes(bytes, GlobalSize(memory));
        GlobalUnlock(memory);
    }
}

// A movable memory block holding `parts` one after the other, handed to the
// clipboard, which owns it from then on; false where it could not be. A block
// the clipboard did not take holds a password: it is wiped before it is freed.
bool PutOnClipboard(UINT format, std::initializer_list<std::span<const std::byte>> parts) {
    std::size_t size = 0;
    for (const auto& part : parts) size += part.size();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return false;
    auto* out = static_cast<std::byte*>(GlobalLock(memory));
    if (out) {
        for (const auto& part : parts) {
            std::memcpy(out, part.data(), part.size());
            out += part.size();
        }
        GlobalUnlock(memory);
        if (SetClipboardData(format, memory)) return true;
        WipeGlobal(memory);
    }
    GlobalFree(memory);
    return false;
}

}  // namespace

bool CopyPrivateText(HWND owner, std::wstring_view text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    constexpr wchar_t kEnd = L'\0';
    bool copied = PutOnClipboard(CF_UNICODETEXT, {std::as_bytes(std::span(text)), std::as_bytes(std::span(&kEnd, 1))});
    for (const wchar_t* name : kKeptOutFormats) {
        const UINT format = copied ? RegisterClipboardFormatW(name) : 0;
        copied = format && PutOnClipboard(format, {std::as_bytes(std::span(&kNo, 1))});
    }
    if (!copied) {
        // The text went on without the formats that keep it private: it is
        // taken off again, and wiped first where the clipboard still lets us
        // write to it.
        if (const HANDLE memory = GetClipboardData(CF_UNICODETEXT)) WipeGlobal(memory);
        EmptyClipboard();
    }
    CloseClipboard();
    return copied;
}

}  // namespace win
