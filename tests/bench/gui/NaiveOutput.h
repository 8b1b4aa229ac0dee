#pragma once
// The baseline: the output area as it first was, a visible multi-line edit
// control with centred lines (outputArea's size, font and colour), filled one
// password at a time with EM_LINEINDEX, EM_SETSEL and EM_REPLACESEL and
// finished with a backspace, EM_SETSEL 0, Ctrl and Home, all in this process.
#include <windows.h>

#include <random>

class NaiveOutput {
public:
    NaiveOutput();
    ~NaiveOutput();
    NaiveOutput(const NaiveOutput&) = delete;
    NaiveOutput& operator=(const NaiveOutput&) = delete;

    // Fills in `passwords` random passwords of `characters` digits and Latin
    // small letters; returns the milliseconds until the control is painted.
    double Fill(int characters, int passwords);
    // Lines on screen: more than the passwords where the control wraps them.
    int ScreenLines() const;
    int TextLength() const;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void AppendLine(const std::wstring& line) const;
    void Finish() const;

    HWND window_ = nullptr;
    HWND edit_ = nullptr;
    HFONT font_ = nullptr;
    std::mt19937 random_{20240611};
};
