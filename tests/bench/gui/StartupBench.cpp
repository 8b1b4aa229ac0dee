// Start-up against a bare window: each program is started in turn, timed from
// CreateProcess until a window of its process is visible and painted (a
// message sent to it is answered, so it has left its start-up and runs its
// message loop), then closed. Taking the programs in turn spreads the load of
// a busy machine over all of them alike. Reports the median and best of each,
// and each program's median over the bare window's.
//
//   vantrel_startup_bench [--starts N] BARE.exe NAME=PROGRAM.exe...
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/bench/gui/Stopwatch.h"

namespace {

struct Program {
    std::wstring name;
    std::wstring path;
    std::vector<double> ms;
};

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindShown(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT rect;
    if (process == search->process && IsWindowVisible(window) && GetWindowRect(window, &rect) &&
        rect.right > rect.left && rect.bottom > rect.top) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds from the start of the program until its first window is shown
// and answers; the program is closed again and waited for.
double TimeStart(const std::wstring& path) {
    std::wstring command = L"\"" + path + L"\"";
    const std::wstring folder = path.substr(0, path.find_last_of(L"\\/") + 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const Stopwatch clock;
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        throw std::runtime_error("cannot start a program");
    Search search{process.dwProcessId, nullptr};
    DWORD_PTR answer = 0;
    for (;;) {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
            throw std::runtime_error("a program ended early");
        search.found = nullptr;
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
        if (search.found && SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer)) break;
        if (clock.Seconds() > 120) throw std::runtime_error("a program showed no window");
        Sleep(1);
    }
    const double ms = clock.Milliseconds();
    PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ms;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int starts = 15;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--starts" && i + 1 < argc) {
            starts = std::max(1, _wtoi(argv[++i]));
        } else if (programs.empty()) {
            programs.push_back({L"bare window", argument, {}});
        } else {
            const std::size_t equals = argument.find(L'=');
            if (equals == std::wstring::npos) programs.push_back({argument, argument, {}});
            else programs.push_back({argument.substr(0, equals), argument.substr(equals + 1), {}});
        }
    }
    if (programs.size() < 2) {
        std::fprintf(stderr, "usage: vantrel_startup_bench [--starts N] BARE.exe NAME=PROGRAM.exe...\n");
        return 2;
    }
    try {
        for (Program& program : programs) TimeStart(program.path);  // each once, unmeasured, into the file cache
        for (int round = 0; round < starts; ++round)
            for (Program& program : programs) program.ms.push_back(TimeStart(program.path));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantrel_startup_bench: %s\n", error.what());
        return 1;
    }
    std::printf("Start-up until the first window is shown and answers, %d starts each, taken in turn\n", starts);
    const double bare = Median(programs.front().ms);
    for (const Program& program : programs)
        std::printf("  %-28ls median %7.1f ms, best %7.1f ms, %.2f times the bare window\n", program.name.c_str(),
                    Median(program.ms), *std::min_element(program.ms.begin(), program.ms.end()),
                    Median(program.ms) / bare);
    return 0;
}
