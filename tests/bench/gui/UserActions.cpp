#include "tests/bench/gui/UserActions.h"

#include <algorithm>

#include "tests/bench/gui/Stopwatch.h"

namespace {

constexpr int kClipboardTries = 50;
constexpr DWORD kClipboardRetryMs = 20;

void ToTop(const AppDriver& app) {
    app.Ask(app.Memo(), EM_SETSEL, 0, 0);
    app.Ask(app.Memo(), EM_SCROLLCARET);
    app.WaitPainted();
}

// Repeats one message until the first visible line stops changing.
template <class Step>
StepTimes Repeat(const AppDriver& app, Step step) {
    ToTop(app);
    StepTimes times;
    LRESULT first = app.Ask(app.Memo(), EM_GETFIRSTVISIBLELINE);
    for (;;) {
        const Stopwatch clock;
        step();
        app.WaitPainted();
        const double ms = clock.Milliseconds();
        const LRESULT now = app.Ask(app.Memo(), EM_GETFIRSTVISIBLELINE);
        if (now == first) break;
        first = now;
        ++times.steps;
        times.slowestMs = std::max(times.slowestMs, ms);
        times.totalMs += ms;
    }
    return times;
}

}  // namespace

StepTimes ScrollBarPages(const AppDriver& app) {
    return Repeat(app, [&] { app.Ask(app.Memo(), WM_VSCROLL, SB_PAGEDOWN); });
}

StepTimes WheelNotches(const AppDriver& app) {
    RECT box;
    GetWindowRect(app.Memo(), &box);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    return Repeat(app, [&] { app.Ask(app.Memo(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), at); });
}

StepTimes PageDownKeys(const AppDriver& app) {
    return Repeat(app, [&] { app.Ask(app.Memo(), WM_KEYDOWN, VK_NEXT, 1); });
}

double SelectAllAndCopy(const AppDriver& app) {
    const Stopwatch clock;
    app.Ask(app.Memo(), EM_SETSEL, 0, -1);
    app.Ask(app.Memo(), WM_COPY);
    app.WaitPainted();
    return clock.Milliseconds();
}

ClipboardText ReadClipboard() {
    ClipboardText result;
    int tries = 0;
    while (!OpenClipboard(nullptr)) {
        if (++tries == kClipboardTries) return result;
        Sleep(kClipboardRetryMs);
    }
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(memory))) {
            result.present = true;
            result.text.assign(text, wcsnlen(text, GlobalSize(memory) / sizeof(wchar_t)));
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    const std::wstring& text = result.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            ++result.lineBreaks;
            ++i;
        } else if (text[i] == L'\r' || text[i] == L'\n') {
            result.loneBreaks = true;
        } else {
            ++result.characters;
        }
    }
    return result;
}
