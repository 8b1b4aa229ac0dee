// A tiny window on which the end-to-end rig tests itself (test_rig.py): an
// edit box, a check box and three buttons with Russian captions.
//   "Сообщение" shows a message box without an icon, "Стоп" one with a stop
//   icon; "Выход" ends the program with exit code 7. Closing the window any
//   other way (title bar, Alt+F4) ends it with exit code 0.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <string_view>

namespace {

constexpr wchar_t kTitle[] = L"Vantrel rig target";
enum : int { kEdit = 11, kCheck = 12, kMessage = 13, kStop = 14, kExit = 15 };

void AddControl(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id, int x, int y, int w,
                int h) {
  HWND c = CreateWindowExW(cls == std::wstring_view(L"Edit") ? WS_EX_CLIENTEDGE : 0, cls, text,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      AddControl(hwnd, L"Edit", L"", ES_AUTOHSCROLL, kEdit, 10, 10, 260, 22);
      AddControl(hwnd, L"Button", L"Флажок", BS_AUTOCHECKBOX, kCheck, 10, 40, 260, 20);
      AddControl(hwnd, L"Button", L"Сообщение", BS_PUSHBUTTON, kMessage, 10, 70, 80, 25);
      AddControl(hwnd, L"Button", L"Стоп", BS_PUSHBUTTON, kStop, 100, 70, 80, 25);
      AddControl(hwnd, L"Button", L"Выход", BS_PUSHBUTTON, kExit, 190, 70, 80, 25);
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kMessage: MessageBoxW(hwnd, L"Проверка связи", kTitle, MB_OK); break;
        case kStop: MessageBoxW(hwnd, L"Ошибка", kTitle, MB_OK | MB_ICONSTOP); break;
        case kExit: PostQuitMessage(7); break;
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"VantrelRigTarget";
  RegisterClassW(&wc);
  RECT r{0, 0, 280, 105};
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  AdjustWindowRect(&r, style, FALSE);
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, kTitle, style, 100, 100, r.right - r.left, r.bottom - r.top,
                              nullptr, nullptr, instance, nullptr);
  ShowWindow(hwnd, show);
  SetFocus(GetDlgItem(hwnd, kEdit));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
