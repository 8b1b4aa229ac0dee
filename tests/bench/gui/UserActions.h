#pragma once
// What a user does with a full output area, done with the messages that the
// scroll bar, the wheel, the keyboard and the memo's context menu send, each
// step timed until the program has painted its result.
#include <cstddef>
#include <string>

#include "tests/bench/gui/AppDriver.h"

struct StepTimes {
    int steps = 0;
    double slowestMs = 0;
    double totalMs = 0;
};

// Pages, wheel notches or Page Down presses from the top until the view stops moving.
StepTimes ScrollBarPages(const AppDriver& app);
StepTimes WheelNotches(const AppDriver& app);
StepTimes PageDownKeys(const AppDriver& app);
// "Select all", then "Copy".
double SelectAllAndCopy(const AppDriver& app);

struct ClipboardText {
    bool present = false;
    std::wstring text;
    std::size_t characters = 0;  // not counting line breaks
    std::size_t lineBreaks = 0;  // CR LF pairs
    bool loneBreaks = false;     // a CR or LF outside a pair
};
ClipboardText ReadClipboard();
