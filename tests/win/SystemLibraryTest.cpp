// Windows' own DLLs come from the system folder: each table's DLL, and, where
// the system cannot confine the search (Vista and 7 without their update),
// the DLLs loaded early by their full path. Wine has SetDefaultDllDirectories,
// so the path without it runs through the seam that takes its lookup.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <string>

#include "win/SystemLibrary.h"

namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The file a loaded module was mapped from, in small letters; empty where
// no module of that name is loaded.
std::wstring LoadedFrom(const wchar_t* name) {
    const HMODULE module = GetModuleHandleW(name);
    if (!module) return {};
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return Lower(std::wstring(path, length));
}

void* Exported(const wchar_t* dll, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(dll), name));
}

TEST(SystemLibrary, EachTableHoldsTheFunctionsOfItsDllFromTheSystemFolder) {
    struct Case {
        const wchar_t* dll;
        const char* function;
        void* inTable;
    } const cases[] = {
        {L"bcrypt.dll", "BCryptGenRandom", reinterpret_cast<void*>(win::Bcrypt().BCryptGenRandom)},
        {L"oleacc.dll", "LresultFromObject", reinterpret_cast<void*>(win::Oleacc().LresultFromObject)},
        {L"usp10.dll", "ScriptStringAnalyse", reinterpret_cast<void*>(win::Usp10().ScriptStringAnalyse)},
        {L"uxtheme.dll", "OpenThemeData", reinterpret_cast<void*>(win::Uxtheme().OpenThemeData)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.function);
        const std::wstring path = win::SystemPath(c.dll);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(LoadedFrom(c.dll), Lower(path));
        ASSERT_NE(c.inTable, nullptr);
        EXPECT_EQ(c.inTable, Exported(c.dll, c.function));
    }
}

TEST(SystemLibrary, TheSystemsRandomBytesComeThroughItsTable) {
    BCRYPT_ALG_HANDLE provider = nullptr;
    ASSERT_TRUE(BCRYPT_SUCCESS(win::Bcrypt().BCryptOpenAlgorithmProvider(&provider, BCRYPT_RNG_ALGORITHM, nullptr, 0)));
    UCHAR bytes[64] = {};
    EXPECT_TRUE(BCRYPT_SUCCESS(win::Bcrypt().BCryptGenRandom(provider, bytes, sizeof bytes, 0)));
    EXPECT_TRUE(BCRYPT_SUCCESS(win::Bcrypt().BCryptCloseAlgorithmProvider(provider, 0)));
    int zeros = 0;
    for (UCHAR b : bytes) zeros += b == 0;
    EXPECT_LT(zeros, 16);  // 64 random bytes hold about one zero
}

DWORD askedFlags = 0;
BOOL WINAPI RecordingSetDefaultDllDirectories(DWORD flags) {
    askedFlags = flags;
    return TRUE;
}

TEST(SystemLibrary, TheSearchIsConfinedToTheSystemFolderWhereTheSystemCan) {
    win::KeepDllSearchInSystemFolder(RecordingSetDefaultDllDirectories);
    EXPECT_EQ(askedFlags, 0x00000800u);  // LOAD_LIBRARY_SEARCH_SYSTEM32 alone
}

TEST(SystemLibrary, WithoutTheCallTheDllsThatWindowsAsksForLaterAreLoadedEarlyFromTheSystemFolder) {
    win::KeepDllSearchInSystemFolder(nullptr);
    int loaded = 0;
    for (size_t i = 0; i < win::kEarlySystemLibraryCount; ++i) {
        const wchar_t* name = win::kEarlySystemLibraries[i];
        const std::wstring path = win::SystemPath(name);
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;  // not on this system
        SCOPED_TRACE(testing::Message() << std::string(name, name + wcslen(name)));
        EXPECT_EQ(LoadedFrom(name), Lower(path));
        ++loaded;
    }
    EXPECT_GE(loaded, 3);
}

}  // namespace
