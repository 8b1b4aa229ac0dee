#include "win/SystemLibrary.h"

#include <iterator>

namespace win {

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32, which the headers of the oldest Windows the
// program runs on do not have.
constexpr DWORD kSearchSystem32 = 0x00000800;

// Whether a load by name searches the system folder alone. Where it does not,
// a DLL loaded by its full path has its own imports looked for beside it (in
// the system folder) first, not beside the program.
bool searchConfined = false;

DWORD FullPathLoadFlags() { return searchConfined ? 0 : LOAD_WITH_ALTERED_SEARCH_PATH; }

HMODULE LoadByFullPath(const wchar_t* name) {
    const std::wstring path = SystemPath(name);
    return path.empty() ? nullptr : LoadLibraryExW(path.c_str(), nullptr, FullPathLoadFlags());
}

// Finds a DLL's functions for a table; complete() says whether every one
// was there, so that a table is taken whole or not at all.
class Resolver {
public:
    explicit Resolver(const wchar_t* dll) : module_(SystemLibrary(dll)) {}

    template <class Function>
    Resolver& operator()(Function*& slot, const char* name) {
        slot = module_ ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
        if (!slot) complete_ = false;
        return *this;
    }
    bool complete() const { return complete_; }

private:
    HMODULE module_;
    bool complete_ = true;
};

// The stand-ins: each fails as its function does when the system refuses.
constexpr NTSTATUS kNotFound = static_cast<NTSTATUS>(0xC0000225L);  // STATUS_NOT_FOUND
NTSTATUS WINAPI NoOpenAlgorithmProvider(BCRYPT_ALG_HANDLE*, LPCWSTR, LPCWSTR, ULONG) { return kNotFound; }
NTSTATUS WINAPI NoGenRandom(BCRYPT_ALG_HANDLE, PUCHAR, ULONG, ULONG) { return kNotFound; }
NTSTATUS WINAPI NoCloseAlgorithmProvider(BCRYPT_ALG_HANDLE, ULONG) { return kNotFound; }
HRESULT WINAPI NoAccessibleObjectFromWindow(HWND, DWORD, REFIID, void** object) {
    if (object) *object = nullptr;
    return E_NOTIMPL;
}
LRESULT WINAPI NoLresultFromObject(REFIID, WPARAM, LPUNKNOWN) { return E_NOTIMPL; }
HRESULT WINAPI NoScriptStringAnalyse(HDC, const void*, int, int, int, DWORD, int, SCRIPT_CONTROL*, SCRIPT_STATE*,
                                     const int*, SCRIPT_TABDEF*, const BYTE*, SCRIPT_STRING_ANALYSIS* analysis) {
    if (analysis) *analysis = nullptr;
    return E_NOTIMPL;
}
HRESULT WINAPI NoScriptStringGetLogicalWidths(SCRIPT_STRING_ANALYSIS, int*) { return E_NOTIMPL; }
const SIZE* WINAPI NoScriptString_pSize(SCRIPT_STRING_ANALYSIS) { return nullptr; }
HRESULT WINAPI NoScriptStringFree(SCRIPT_STRING_ANALYSIS*) { return E_NOTIMPL; }
HTHEME WINAPI NoOpenThemeData(HWND, LPCWSTR) { return nullptr; }
HRESULT WINAPI NoCloseThemeData(HTHEME) { return E_NOTIMPL; }
HRESULT WINAPI NoDrawThemeBackground(HTHEME, HDC, int, int, LPCRECT, LPCRECT) { return E_NOTIMPL; }
HRESULT WINAPI NoDrawThemeParentBackground(HWND, HDC, RECT*) { return E_NOTIMPL; }
HRESULT WINAPI NoGetThemeBackgroundContentRect(HTHEME, HDC, int, int, LPCRECT, LPRECT) { return E_NOTIMPL; }
BOOL WINAPI NoIsThemeBackgroundPartiallyTransparent(HTHEME, int, int) { return FALSE; }

}  // namespace

const wchar_t* const kEarlySystemLibraries[] = {
    L"uxtheme.dll", L"dwmapi.dll", L"cryptbase.dll", L"oleacc.dll", L"version.dll",
    L"userenv.dll", L"propsys.dll", L"apphelp.dll",
};
const size_t kEarlySystemLibraryCount = std::size(kEarlySystemLibraries);

void KeepDllSearchInSystemFolder(SetDefaultDllDirectoriesFunction* setDefaultDllDirectories) {
    searchConfined = setDefaultDllDirectories && setDefaultDllDirectories(kSearchSystem32);
    if (searchConfined) return;
    SetDllDirectoryW(L"");  // takes the current folder out of the search
    for (const wchar_t* name : kEarlySystemLibraries) LoadByFullPath(name);
}

void KeepDllSearchInSystemFolder() {
    KeepDllSearchInSystemFolder(reinterpret_cast<SetDefaultDllDirectoriesFunction*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories"))));
}

std::wstring SystemPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring path(folder, length);
    path += L'\\';
    path += name;
    return path;
}

HMODULE SystemLibrary(const wchar_t* name) {
    return LoadByFullPath(name);  // never freed: kept for the run
}

const BcryptFunctions& Bcrypt() {
    static const BcryptFunctions table = [] {
        BcryptFunctions found{};
        Resolver resolve(L"bcrypt.dll");
        resolve(found.BCryptOpenAlgorithmProvider, "BCryptOpenAlgorithmProvider");
        resolve(found.BCryptGenRandom, "BCryptGenRandom");
        resolve(found.BCryptCloseAlgorithmProvider, "BCryptCloseAlgorithmProvider");
        return resolve.complete() ? found
                                  : BcryptFunctions{NoOpenAlgorithmProvider, NoGenRandom, NoCloseAlgorithmProvider};
    }();
    return table;
}

const OleaccFunctions& Oleacc() {
    static const OleaccFunctions table = [] {
        OleaccFunctions found{};
        Resolver resolve(L"oleacc.dll");
        resolve(found.AccessibleObjectFromWindow, "AccessibleObjectFromWindow");
        resolve(found.LresultFromObject, "LresultFromObject");
        return resolve.complete() ? found : OleaccFunctions{NoAccessibleObjectFromWindow, NoLresultFromObject};
    }();
    return table;
}

const Usp10Functions& Usp10() {
    static const Usp10Functions table = [] {
        Usp10Functions found{};
        Resolver resolve(L"usp10.dll");
        resolve(found.ScriptStringAnalyse, "ScriptStringAnalyse");
        resolve(found.ScriptStringGetLogicalWidths, "ScriptStringGetLogicalWidths");
        resolve(found.ScriptString_pSize, "ScriptString_pSize");
        resolve(found.ScriptStringFree, "ScriptStringFree");
        return resolve.complete() ? found
                                  : Usp10Functions{NoScriptStringAnalyse, NoScriptStringGetLogicalWidths,
                                                   NoScriptString_pSize, NoScriptStringFree};
    }();
    return table;
}

const UxthemeFunctions& Uxtheme() {
    static const UxthemeFunctions table = [] {
        UxthemeFunctions found{};
        Resolver resolve(L"uxtheme.dll");
        resolve(found.OpenThemeData, "OpenThemeData");
        resolve(found.CloseThemeData, "CloseThemeData");
        resolve(found.DrawThemeBackground, "DrawThemeBackground");
        resolve(found.DrawThemeParentBackground, "DrawThemeParentBackground");
        resolve(found.GetThemeBackgroundContentRect, "GetThemeBackgroundContentRect");
        resolve(found.IsThemeBackgroundPartiallyTransparent, "IsThemeBackgroundPartiallyTransparent");
        return resolve.complete() ? found
                                  : UxthemeFunctions{NoOpenThemeData,
                                                     NoCloseThemeData,
                                                     NoDrawThemeBackground,
                                                     NoDrawThemeParentBackground,
                                                     NoGetThemeBackgroundContentRect,
                                                     NoIsThemeBackgroundPartiallyTransparent};
    }();
    return table;
}

}  // namespace win
