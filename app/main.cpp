// Start-up and shutdown of Vantrel.
#include <windows.h>
#include <commctrl.h>

#include "ui/Title.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "win/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    InitCommonControls();  // the manifest's visual styles need comctl32 loaded first
    win::Application& application = win::App();
    application.SetTitle(kTitle.str());
    application.CreateForm(Form1);  // the first window created is the main window
    application.CreateForm(Form2);
    application.Run();
    return 0;
}
