// A tiny window on which the end-to-end rig tests itself (test_rig.py): an
// edit box, a check box and three buttons with Russian captions.
//   "Сообщение" shows a message box without an icon, "Стоп" one with a stop
//   icon; "Выход" ends the program with exit code 7. Closing the window any
//   other way (title bar, Alt+F4) ends it with exit code 0.
// A file Vantrel.ini beside it that holds "exit N" makes it end at once with
// exit code N, showing nothing, as a program that fails at its start.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <cstdio>
#include <string>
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

// The N of "exit N" in Vantrel.ini beside the program, or -1.
int ExitCodeAsked() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring_view exe(path, n);
  std::wstring ini(exe.substr(0, exe.rfind(L'\\') + 1));
  ini += L"Vantrel.ini";
  HANDLE f = CreateFileW(ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return -1;
  char buf[32] = {};
  DWORD got = 0;
  ReadFile(f, buf, sizeof buf - 1, &got, nullptr);
  CloseHandle(f);
  int code = -1;
  return sscanf(buf, "exit %d", &code) == 1 ? code : -1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  if (int code = ExitCodeAsked(); code >= 0) return code;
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
