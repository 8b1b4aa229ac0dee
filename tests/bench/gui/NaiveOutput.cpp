#include "tests/bench/gui/NaiveOutput.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "tests/bench/gui/Stopwatch.h"

namespace {

constexpr wchar_t kClassName[] = L"VantrelNaiveOutput";
constexpr wchar_t kPool[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kPoolSize = 36;
// outputArea: 360 x 166 at (16, 216) of a 392 x 425 client area; Courier New 13 px.
constexpr int kLeft = 16, kTop = 216, kWidth = 360, kHeight = 166;
constexpr int kClientWidth = 392, kClientHeight = 425;
constexpr int kFontHeight = 13;
constexpr COLORREF kTextBoxColor = RGB(224, 224, 224);

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

LRESULT CALLBACK NaiveOutput::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const HBRUSH brush = CreateSolidBrush(kTextBoxColor);
    if (message == WM_CTLCOLOREDIT) {
        SetBkColor(reinterpret_cast<HDC>(wParam), kTextBoxColor);
        return reinterpret_cast<LRESULT>(brush);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

NaiveOutput::NaiveOutput() {
    InitCommonControls();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &NaiveOutput::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window_ = CreateWindowExW(0, kClassName, L"Naive output area", WS_OVERLAPPEDWINDOW, 0, 0, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, wc.hInstance, nullptr);
    edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_CENTER | ES_AUTOHSCROLL,
                            kLeft, kTop, kWidth, kHeight, window_, nullptr, wc.hInstance, nullptr);
    if (!window_ || !edit_) throw std::runtime_error("cannot create the naive output area");
    LOGFONTW font{};
    font.lfHeight = -kFontHeight;
    font.lfCharSet = RUSSIAN_CHARSET;
    wcscpy(font.lfFaceName, L"Courier New");
    font_ = CreateFontIndirectW(&font);
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    UpdateWindow(window_);
    Pump();
}

NaiveOutput::~NaiveOutput() {
    DestroyWindow(window_);
    DeleteObject(font_);
}

void NaiveOutput::AppendLine(const std::wstring& line) const {
    // The new line starts where the text ends: after the last line break.
    auto lines = static_cast<WPARAM>(SendMessageW(edit_, EM_GETLINECOUNT, 0, 0));
    const LRESULT lastStart = SendMessageW(edit_, EM_LINEINDEX, lines - 1, 0);
    if (SendMessageW(edit_, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0) --lines;
    const LRESULT start = SendMessageW(edit_, EM_LINEINDEX, lines, 0);
    SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(start), start);
    const std::wstring text = line + L"\r\n";
    SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void NaiveOutput::Finish() const {
    SetFocus(edit_);
    SendMessageW(edit_, WM_CHAR, VK_BACK, 0);
    SendMessageW(edit_, EM_SETSEL, 0, 0);
    SendMessageW(edit_, WM_KEYDOWN, VK_CONTROL, 0);
    SendMessageW(edit_, WM_KEYDOWN, VK_HOME, 0);
}

double NaiveOutput::Fill(int characters, int passwords) {
    std::uniform_int_distribution<int> draw(0, kPoolSize - 1);
    const Stopwatch clock;
    SetWindowTextW(edit_, L"");
    std::wstring line;
    for (int i = 0; i < passwords; ++i) {
        line.clear();
        for (int k = 0; k < characters; ++k) line += kPool[draw(random_)];
        AppendLine(line);
    }
    Finish();
    RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    return clock.Milliseconds();
}

int NaiveOutput::ScreenLines() const { return static_cast<int>(SendMessageW(edit_, EM_GETLINECOUNT, 0, 0)); }

int NaiveOutput::TextLength() const { return GetWindowTextLengthW(edit_); }
