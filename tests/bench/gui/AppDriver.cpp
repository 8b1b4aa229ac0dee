#include "tests/bench/gui/AppDriver.h"

#include <psapi.h>

#include <stdexcept>

#include "tests/bench/gui/Stopwatch.h"
#include "ui/ResourceIds.h"

namespace {

constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kAnswerTimeoutMs = 300000;  // the naive output area took minutes
constexpr DWORD kCloseTimeoutMs = 30000;
constexpr double kEndStateTimeoutSeconds = 300;
constexpr wchar_t kCopyName[] = L"Vantrel11.exe";
constexpr wchar_t kSettingsName[] = L"Vantrel.ini";

struct WindowSearch {
    DWORD processId;
    HWND found;
};

// The main window is the one with the Generate button.
BOOL CALLBACK FindMainWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId || !IsWindowVisible(window) || !GetDlgItem(window, ID_GenerateButton)) return TRUE;
    search->found = window;
    return FALSE;
}

// The text box of a count field: the field itself or the edit control inside it.
HWND CountEdit(HWND field) {
    wchar_t name[16] = {};
    GetClassNameW(field, name, 16);
    if (_wcsicmp(name, L"Edit") == 0) return field;
    return FindWindowExW(field, nullptr, L"Edit", nullptr);
}

}  // namespace

AppDriver::AppDriver(const std::wstring& exe) {
    static int copies = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"vantrel-bench-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(++copies);
    CreateDirectoryW(folder_.c_str(), nullptr);
    const std::wstring copy = folder_ + L"\\" + kCopyName;
    if (!CopyFileW(exe.c_str(), copy.c_str(), FALSE)) throw std::runtime_error("cannot copy the program");

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + copy + L"\"";
    if (!CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &startup,
                        &process_))
        throw std::runtime_error("cannot start the program");
    WaitForInputIdle(process_.hProcess, kStartTimeoutMs);
    const Stopwatch clock;
    WindowSearch search{process_.dwProcessId, nullptr};
    while (!search.found) {
        if (clock.Seconds() * 1000 > kStartTimeoutMs) throw std::runtime_error("no main window");
        EnumWindows(&FindMainWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(20);
    }
    main_ = search.found;
    memo_ = GetDlgItem(main_, ID_OutputArea);
    if (!memo_) throw std::runtime_error("no output area");
}

AppDriver::~AppDriver() {
    if (process_.hProcess) {
        PostMessageW(main_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, kCloseTimeoutMs) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    DeleteFileW((folder_ + L"\\" + kCopyName).c_str());
    DeleteFileW((folder_ + L"\\" + kSettingsName).c_str());
    RemoveDirectoryW(folder_.c_str());
}

LRESULT AppDriver::Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kAnswerTimeoutMs, &result))
        throw std::runtime_error("the program stopped answering");
    return static_cast<LRESULT>(result);
}

void AppDriver::SetCounts(int characters, int passwords) const {
    const struct {
        int id, value;
    } counts[] = {{ID_LengthField, characters}, {ID_CountField, passwords}};
    for (const auto& count : counts) {
        const HWND edit = CountEdit(GetDlgItem(main_, count.id));
        if (!edit) throw std::runtime_error("no count field");
        const std::wstring text = std::to_wstring(count.value);
        Ask(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

bool AppDriver::AtEndState(int characters, int passwords) const {
    const LRESULT length = static_cast<LRESULT>(passwords) * characters + 2 * static_cast<LRESULT>(passwords - 1);
    if (Ask(memo_, WM_GETTEXTLENGTH) != length || Ask(memo_, EM_GETLINECOUNT) != passwords) return false;
    DWORD start = 1, end = 1;
    Ask(memo_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start != 0 || end != 0 || Ask(memo_, EM_GETFIRSTVISIBLELINE) != 0) return false;
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    return GetGUIThreadInfo(process_.dwThreadId, &thread) && thread.hwndFocus == memo_;
}

PressTiming AppDriver::Generate(int characters, int passwords) const {
    // An end state left from before must not count: empty the area first.
    Ask(memo_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    PressTiming timing;
    const Stopwatch clock;
    PostMessageW(GetDlgItem(main_, ID_GenerateButton), BM_CLICK, 0, 0);
    // Each question waits while the program is busy, so this loop does not spin.
    while (!AtEndState(characters, passwords))
        if (clock.Seconds() > kEndStateTimeoutSeconds) throw std::runtime_error("the end state never came");
    timing.endStateMs = clock.Milliseconds();
    WaitPainted();
    timing.paintedMs = clock.Milliseconds();
    return timing;
}

double AppDriver::WaitPainted() const {
    const Stopwatch clock;
    while (GetUpdateRect(memo_, nullptr, FALSE) || GetUpdateRect(main_, nullptr, FALSE)) {
        if (clock.Seconds() > kEndStateTimeoutSeconds) throw std::runtime_error("never painted");
        Sleep(0);
    }
    return clock.Milliseconds();
}

std::wstring AppDriver::MemoText() const {
    std::wstring text(static_cast<std::size_t>(Ask(memo_, WM_GETTEXTLENGTH)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        Ask(memo_, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

MemoryUse AppDriver::Memory() const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process_.hProcess, &counters, sizeof counters))
        throw std::runtime_error("cannot read the program's memory use");
    return {counters.PeakWorkingSetSize, counters.PeakPagefileUsage};
}
