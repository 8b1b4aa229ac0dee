#pragma once
// Vantrel11.exe as the benchmark drives it from outside: started from a copy
// in a folder of its own (so no settings file changes its choices), found by
// its window, given counts, and its Generate button pressed with BM_CLICK.
// Everything is read back with the messages any other program could send.
#include <windows.h>

#include <cstddef>
#include <string>

struct MemoryUse {
    std::size_t peakWorkingSet = 0;
    std::size_t peakPagefile = 0;
};

struct PressTiming {
    double endStateMs = 0;  // from the press until the output area holds its end state
    double paintedMs = 0;   // ... and until nothing of the window waits to be painted
};

class AppDriver {
public:
    // Copies `exe` into a fresh folder and starts it there; waits for its main window.
    explicit AppDriver(const std::wstring& exe);
    ~AppDriver();
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;

    void SetCounts(int characters, int passwords) const;
    // Presses Generate and waits for the end state of `passwords` lines of
    // `characters` characters: that text length and line count, the focus in
    // the output area, the caret before the first character with nothing
    // selected, the first line in view.
    PressTiming Generate(int characters, int passwords) const;

    std::wstring MemoText() const;
    HWND Memo() const { return memo_; }
    MemoryUse Memory() const;
    // Waits until the window has been painted as it stands; returns the milliseconds.
    double WaitPainted() const;
    // A message to one of the program's windows, answered when it is free.
    LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

private:
    bool AtEndState(int characters, int passwords) const;

    std::wstring folder_;
    PROCESS_INFORMATION process_{};
    HWND main_ = nullptr;
    HWND memo_ = nullptr;
};
