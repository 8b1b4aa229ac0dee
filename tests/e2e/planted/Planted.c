// A DLL planted beside a program under the name of a DLL of Windows
// (PLANTED_NAME, without ".dll"). Whatever loads it runs its DllMain, which
// leaves the file PLANTED_NAME.dll.mark beside it. It exports one function,
// Planted_PLANTED_NAME, so that a program can import it as it would import
// the DLL of that name.
#include <windows.h>

#define JOIN_(a, b) a##b
#define JOIN(a, b) JOIN_(a, b)

__declspec(dllexport) int JOIN(Planted_, PLANTED_NAME)(void) { return 1; }

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH + 8];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return TRUE;
    lstrcpyW(path + length, L".mark");
    const HANDLE mark = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
    return TRUE;
}
