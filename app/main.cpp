// Start-up and shutdown of Vantrel.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "ui/Title.h"
#include "ui/WindowClasses.h"
#include "win/Application.h"
#include "win/SystemLibrary.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything loads a DLL by name: the system folder alone.
    win::KeepDllSearchInSystemFolder();
    InitCommonControls();  // the manifest's visual styles need comctl32 loaded first
    // Screen readers reach the controls' accessible objects through COM, and
    // the shell opens the help window's links better with it.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    win::Application& application = win::App();
    application.SetTitle(kTitle.str());
    application.SetWindowClasses(kWindowClasses);
    application.CreateForm(mainWindow);  // the first window created is the main window
    application.CreateForm(helpWindow);
    application.Run();
    return 0;
}
