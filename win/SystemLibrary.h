#pragma once
// Windows' own DLLs from the system folder, and from nowhere else.
//
// The program imports only DLLs that Windows always takes from the system
// folder (its KnownDLLs) and comctl32.dll, which the manifest sends to the
// side-by-side store. Every other DLL would be looked for in the program's own
// folder first, where anybody who can drop a file beside the program (a
// Downloads folder) has it run inside the program. Those DLLs are loaded here,
// by their full path in the system folder, at their first use, and their
// functions are resolved once, into one table per DLL.
//
// A table whose DLL, or any of whose functions, is missing holds stand-ins
// that fail as the real function fails (no theme, no provider, no analysis),
// so that every caller keeps the path it has for the system's refusal.
#include <windows.h>
#include <bcrypt.h>
#include <oleacc.h>
#include <usp10.h>
#include <uxtheme.h>

#include <string>

namespace win {

// The program's first act: from here on a DLL loaded by name, by the program
// or by Windows' own DLLs on its behalf, is looked for in the system folder
// alone (SetDefaultDllDirectories, looked up at run time: Vista and 7 without
// their update lack it). Where the call is missing, the current folder leaves
// the search, and the DLLs that Windows' own DLLs later ask for by name are
// loaded now by their full path, so that a later search finds them loaded.
void KeepDllSearchInSystemFolder();

// The same, with the lookup of SetDefaultDllDirectories given: null takes the
// path of a system without it. For the tests.
using SetDefaultDllDirectoriesFunction = BOOL WINAPI(DWORD);
void KeepDllSearchInSystemFolder(SetDefaultDllDirectoriesFunction* setDefaultDllDirectories);

// The DLLs loaded early where the search cannot be confined.
extern const wchar_t* const kEarlySystemLibraries[];
extern const size_t kEarlySystemLibraryCount;

// "name.dll" from the system folder: its full path (empty where the folder is
// unknown or the path too long) and the DLL itself, loaded at the first call
// and kept for the run (null where it is missing).
std::wstring SystemPath(const wchar_t* name);
HMODULE SystemLibrary(const wchar_t* name);

// The functions the program calls, one table per DLL.
struct BcryptFunctions {
    decltype(&::BCryptOpenAlgorithmProvider) BCryptOpenAlgorithmProvider;
    decltype(&::BCryptGenRandom) BCryptGenRandom;
    decltype(&::BCryptCloseAlgorithmProvider) BCryptCloseAlgorithmProvider;
};
struct OleaccFunctions {
    decltype(&::AccessibleObjectFromWindow) AccessibleObjectFromWindow;
    decltype(&::LresultFromObject) LresultFromObject;
};
struct Usp10Functions {
    decltype(&::ScriptStringAnalyse) ScriptStringAnalyse;
    decltype(&::ScriptStringGetLogicalWidths) ScriptStringGetLogicalWidths;
    decltype(&::ScriptString_pSize) ScriptString_pSize;
    decltype(&::ScriptStringFree) ScriptStringFree;
};
struct UxthemeFunctions {
    decltype(&::OpenThemeData) OpenThemeData;
    decltype(&::CloseThemeData) CloseThemeData;
    decltype(&::DrawThemeBackground) DrawThemeBackground;
    decltype(&::DrawThemeParentBackground) DrawThemeParentBackground;
    decltype(&::GetThemeBackgroundContentRect) GetThemeBackgroundContentRect;
    decltype(&::IsThemeBackgroundPartiallyTransparent) IsThemeBackgroundPartiallyTransparent;
};

// Each DLL's table, resolved at the first call and kept for the run.
const BcryptFunctions& Bcrypt();
const OleaccFunctions& Oleacc();
const Usp10Functions& Usp10();
const UxthemeFunctions& Uxtheme();

}  // namespace win
