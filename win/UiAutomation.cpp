#include "win/UiAutomation.h"

#include <cwchar>
#include <iterator>

namespace uia {

namespace {

// uiautomationcore.dll from the system folder (never one beside the program),
// loaded at the first call and kept for the whole run.
HMODULE Core() {
    static const HMODULE core = [] {
        wchar_t path[MAX_PATH];
        const UINT length = GetSystemDirectoryW(path, MAX_PATH);
        constexpr wchar_t kName[] = L"\\uiautomationcore.dll";
        if (length == 0 || length + std::size(kName) > MAX_PATH) return static_cast<HMODULE>(nullptr);
        wcscpy(path + length, kName);
        return LoadLibraryW(path);
    }();
    return core;
}

template <class Function>
Function* Entry(const char* name) {
    const HMODULE core = Core();
    return core ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(core, name))) : nullptr;
}

}  // namespace

std::optional<LRESULT> ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                                IRawElementProviderSimple* provider) {
    using Function = LRESULT WINAPI(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
    static Function* const function = Entry<Function>("UiaReturnRawElementProvider");
    if (!function) return std::nullopt;
    return function(window, wParam, lParam, provider);
}

HRESULT HostProviderFromHwnd(HWND window, IRawElementProviderSimple** host) {
    using Function = HRESULT WINAPI(HWND, IRawElementProviderSimple**);
    static Function* const function = Entry<Function>("UiaHostProviderFromHwnd");
    *host = nullptr;
    return function ? function(window, host) : E_NOTIMPL;
}

IUnknown* NotSupportedValue() {
    using Function = HRESULT WINAPI(IUnknown**);
    static IUnknown* const value = [] {
        Function* const function = Entry<Function>("UiaGetReservedNotSupportedValue");
        IUnknown* found = nullptr;
        return function && SUCCEEDED(function(&found)) ? found : nullptr;
    }();
    return value;
}

}  // namespace uia
