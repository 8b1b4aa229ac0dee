// A program that imports the same DLLs as Vantrel11.exe, with its resources,
// and ends at once: what it loads beside itself is loaded by the system's
// own DLLs before any code of a program runs.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

// Referenced, never called: each puts its DLL in the import table.
static const void* const kImports[] = {
    (const void*)InitCommonControls, (const void*)GetStockObject, (const void*)CoInitializeEx,
    (const void*)SysFreeString,      (const void*)ShellExecuteW,  (const void*)GetSystemMetrics,
};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
    (void)instance, (void)previous, (void)command;
    // An index known only at run time keeps every entry.
    return kImports[(unsigned)show % (sizeof kImports / sizeof kImports[0])] != NULL ? 0 : 1;
}
