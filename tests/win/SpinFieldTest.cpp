// The count field on a small window of its own, in this process: its parts,
// the typing filter, clipboard, Up and Down, the spin button with its drawing
// and its mouse repeat, bringing into range when focus leaves, the program
// setting the value, and Enter and Escape reading the number as typed. The
// repeat runs on a stand-in timer whose ticks the tests deliver, so that it
// is judged by the delays asked for, whatever the machine's load.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/Cp1251.h"
#include "controls/SpinField.h"
#include "tests/win/MessageLoop.h"
#include "ui/ResourceIds.h"
#include "win/Button.h"
#include "win/Edit.h"
#include "win/Form.h"
#include "win/Text.h"

namespace {

using wintest::HoldKeys;
using wintest::Pump;

using cp1251::Literal;
using spin::Half;

constexpr COLORREF kFieldColor = RGB(224, 224, 224);
constexpr auto kHint = Literal(u8"Введи число от 1 до 1024");
constexpr win::FontDesc kWindowFont{L"MS Sans Serif", 11, false, false, RUSSIAN_CHARSET};
constexpr int kIdBefore = 101, kIdField = 102, kIdSecond = 103, kIdStart = 104, kIdClose = 105;

// The repeat timer of the field under test, as the stand-ins for SetTimer
// and KillTimer leave it: the delays asked for, in order, and the one the
// timer runs with now, if it runs.
struct RepeatTimer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    std::vector<UINT> asked;
    std::optional<UINT> running;
};
RepeatTimer repeatTimer;

UINT_PTR WINAPI SetRepeatTimer(HWND window, UINT_PTR id, UINT delay, TIMERPROC) {
    repeatTimer.window = window;
    repeatTimer.id = id;
    repeatTimer.asked.push_back(delay);
    repeatTimer.running = delay;
    return id;
}

BOOL WINAPI KillRepeatTimer(HWND window, UINT_PTR id) {
    if (window != repeatTimer.window || id != repeatTimer.id || !repeatTimer.running) return FALSE;
    repeatTimer.running.reset();
    return TRUE;
}

// A window with the field between a text box and a second field, and a
// default and a cancel button that note what the field reads when pressed.
class SpinTestForm : public win::Form {
public:
    win::Edit before;
    win::SpinField field{{&SetRepeatTimer, &KillRepeatTimer}};
    win::SpinField second;  // on the system's timer
    win::Button start;
    win::Button close;
    std::vector<std::string> heard;  // "start 2000", "close 5", ...

    HFONT WindowFont() { return Font(kWindowFont); }

protected:
    win::FormDesign Design() const override { return {"Spin field test", 240, 120, kWindowFont}; }
    void BuildControls() override {
        const HFONT font = Font(kWindowFont);
        const win::Colors grey{kFieldColor, RGB(0, 0, 0)};
        Place(before, {kIdBefore, {8, 8, 60, 20}, "", 0, font});
        Place(field, {kIdField, {80, 8, 56, 20}, "", 0, font, grey});
        Place(second, {kIdSecond, {150, 8, 56, 20}, "", 0, font, grey});
        field.SetHint(kHint.view());
        second.SetHint(kHint.view());
        Place(start, {kIdStart, {8, 80, 80, 25}, "Start", 0, font});
        Place(close, {kIdClose, {100, 80, 80, 25}, "Close", 0, font});
        SetFocusOrder({&before, &field, &second, &start, &close});
        SetDefaultButton(start);
        SetCancelButton(close);
        start.OnClick = [this] { heard.push_back("start " + std::to_string(field.Value())); };
        close.OnClick = [this] { heard.push_back("close " + std::to_string(field.Value())); };
        field.SetValue(5);
        second.SetValue(10);
    }
};

// The tooltip naming a field is a top-level window of this thread.
struct TipSearch {
    HWND field;
    HWND tip;
};

BOOL CALLBACK FindTip(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<TipSearch*>(context);
    wchar_t windowClass[64];
    GetClassNameW(window, windowClass, 64);
    if (std::wstring(windowClass) != TOOLTIPS_CLASSW) return TRUE;
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    for (int i = 0; SendMessageW(window, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)); ++i)
        if (info.hwnd == search.field) search.tip = window;
    return search.tip ? FALSE : TRUE;
}

class SpinFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        repeatTimer = {};
        form = std::make_unique<SpinTestForm>();
        form->Create(nullptr);
        form->Show();
        SetForegroundWindow(form->Handle());
        Pump();
        edit = form->field.FocusHandle();
        button = form->field.ButtonRect();
    }
    void TearDown() override { HoldKeys({}); }

    void PressKey(WORD key) { wintest::PressKey(*form, key); }
    void TabAway() { PressKey(VK_TAB); }
    void ShiftTabAway() {
        HoldKeys({VK_SHIFT});
        PressKey(VK_TAB);
        HoldKeys({});
    }
    void FocusSecond() { SetFocus(form->second.FocusHandle()); }

    // A typed character as TranslateMessage hands it to the text box.
    void Type(wchar_t character) { SendMessageW(edit, WM_CHAR, character, 1); }
    void TypeText(std::string_view text) {
        for (const wchar_t c : win::Widen(text)) Type(c);
    }

    std::string Text() const { return win::Window(edit).Text(); }
    void SetText(std::string_view text) const { win::Window(edit).SetText(text); }
    std::pair<DWORD, DWORD> Selection() const {
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // Focus in the field with the caret at the end of `text`, as after typing it.
    void TypedIntoField(std::string_view text) {
        form->FocusControl(form->field);
        SetText(text);
        SendMessageW(edit, EM_SETSEL, text.size(), text.size());
    }

    static void PutOnClipboard(const std::wstring& text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }

    // A point of the button, counted from its upper-left corner, in the
    // field's client area; the real pointer is put there as well, so that
    // whatever Windows reports of the pointer agrees.
    LPARAM ButtonPoint(int x, int y) const {
        POINT screen{button.left + x, button.top + y};
        ClientToScreen(form->field.Handle(), &screen);
        SetCursorPos(screen.x, screen.y);
        return MAKELPARAM(button.left + x, button.top + y);
    }
    void MouseDown(int x, int y, UINT message = WM_LBUTTONDOWN) {
        SendMessageW(form->field.Handle(), message, MK_LBUTTON, ButtonPoint(x, y));
    }
    void MouseMove(int x, int y) { SendMessageW(form->field.Handle(), WM_MOUSEMOVE, MK_LBUTTON, ButtonPoint(x, y)); }
    void MouseUp(int x, int y) { SendMessageW(form->field.Handle(), WM_LBUTTONUP, 0, ButtonPoint(x, y)); }

    // A window's client area as it paints itself, pixel by pixel, row after row.
    static std::vector<COLORREF> Drawn(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    }
    // The button as the field draws it, row after row.
    std::vector<COLORREF> DrawnButton() const {
        RECT client;
        GetClientRect(form->field.Handle(), &client);
        const std::vector<COLORREF> field = Drawn(form->field.Handle());
        std::vector<COLORREF> pixels;
        for (int y = button.top; y < button.bottom; ++y)
            for (int x = button.left; x < button.right; ++x) pixels.push_back(field[y * client.right + x]);
        return pixels;
    }

    // One tick of the repeat timer, as Windows delivers it once the delay it
    // runs with has passed.
    void Tick() {
        ASSERT_TRUE(repeatTimer.running) << "no timer runs";
        ASSERT_EQ(repeatTimer.window, form->field.Handle());
        SendMessageW(repeatTimer.window, WM_TIMER, repeatTimer.id, 0);
    }

    std::unique_ptr<SpinTestForm> form;
    HWND edit = nullptr;
    RECT button{};
};

TEST_F(SpinFieldTest, IsATextBoxInsideTheBorderWithASquareButtonAtItsRightEnd) {
    const HWND field = form->field.Handle();
    wchar_t windowClass[32];
    GetClassNameW(field, windowClass, 32);
    EXPECT_STREQ(windowClass, L"VantrelSpinField");
    EXPECT_TRUE(GetWindowLongW(field, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetParent(edit), field);
    EXPECT_EQ(GetDlgCtrlID(edit), ID_SpinField_Edit);
    GetClassNameW(edit, windowClass, 32);
    EXPECT_STREQ(windowClass, L"Edit");
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_CENTER);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 4);

    RECT client, text;
    GetClientRect(field, &client);
    GetWindowRect(edit, &text);
    MapWindowPoints(nullptr, field, reinterpret_cast<POINT*>(&text), 2);
    EXPECT_EQ(client.right, 56 - 4);  // the client edge takes two pixels each side
    EXPECT_EQ(client.bottom, 20 - 4);
    EXPECT_EQ(button.right - button.left, client.bottom) << "a square as high as the inside";
    EXPECT_EQ(button.bottom - button.top, client.bottom);
    EXPECT_EQ(button.right, client.right);
    EXPECT_EQ(text.left, 0);
    EXPECT_EQ(text.top, 0);
    EXPECT_EQ(text.right, button.left) << "the text ends where the button starts";
    EXPECT_EQ(text.bottom, client.bottom);
}

TEST_F(SpinFieldTest, UsesTheWindowsFontAndTheGreyBackground) {
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), form->WindowFont());
    // The text box as it paints itself: grey around black digits.
    const std::vector<COLORREF> pixels = Drawn(edit);
    EXPECT_EQ(pixels.front(), kFieldColor);
    EXPECT_EQ(pixels.back(), kFieldColor);
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), RGB(0, 0, 0)), pixels.end()) << "the 5 in black";
}

TEST_F(SpinFieldTest, HintCoversTheTextBoxAndTheButton) {
    const HWND field = form->field.Handle();
    TipSearch search{field, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindTip, reinterpret_cast<LPARAM>(&search));
    const HWND tip = search.tip;
    ASSERT_TRUE(tip) << "no tooltip names the field";
    EXPECT_EQ(GetWindow(tip, GW_OWNER), form->Handle());
    ASSERT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    for (const HWND tool : {field, edit}) {
        wchar_t buffer[80] = {};
        TOOLINFOW info{};
        info.cbSize = TTTOOLINFOW_V2_SIZE;
        info.hwnd = field;
        info.uId = reinterpret_cast<UINT_PTR>(tool);
        info.lpszText = buffer;
        ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_TRUE(info.uFlags & TTF_SUBCLASS);
        SendMessageW(tip, TTM_GETTEXTW, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(win::Narrow(buffer), kHint.str());
    }
}

TEST_F(SpinFieldTest, TypingTakesDigitsAndSignsAnywhereAndRefusesTheRest) {
    const struct {
        const char* before;
        int caret;
        std::wstring typed;
        const char* after;
    } cases[] = {
        {"", 0, L"2000", "2000"},
        {"5", 0, L"-", "-5"},
        {"5", 1, L"-5", "5-5"},
        {"", 0, L"--", "--"},
        {"1", 1, L"+", "1+"},
        {"12", 1, L"a", "12"},            // a Latin letter
        {"12", 1, L"\x042F", "12"},       // a Russian letter
        {"12", 2, L" .,$x=", "12"},       // blanks, separators and the hexadecimal prefixes
        {"1234", 4, L"5", "1234"},        // a fifth character
        {"1234", 2, L"\b", "134"},        // Backspace passes
        {"007", 3, L"\b\b\b9", "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.before + "\" + " + win::Narrow(c.typed));
        TypedIntoField(c.before);
        SendMessageW(edit, EM_SETSEL, c.caret, c.caret);
        for (const wchar_t character : c.typed) Type(character);
        EXPECT_EQ(Text(), c.after);
    }
}

TEST_F(SpinFieldTest, TypingOverASelectionReplacesIt) {
    TypedIntoField("1024");
    SendMessageW(edit, EM_SETSEL, 0, -1);
    TypeText("7");
    EXPECT_EQ(Text(), "7");
}

TEST_F(SpinFieldTest, PasteIsNotFilteredButKeepsTheFourCharacterLimit) {
    const struct {
        std::wstring clipboard;
        const char* after;
        std::int32_t value;
        const char* left;  // the text once the focus has left
    } cases[] = {
        {L"12ab", "12ab", 1, "12ab"},
        {L"$1F", "$1F", 31, "$1F"},
        {L"0x10", "0x10", 16, "0x10"},
        {L"123456", "1234", 1234, "1024"},
        {L" 77", " 77", 77, " 77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::Narrow(c.clipboard));
        PutOnClipboard(c.clipboard);
        TypedIntoField("");
        // Ctrl+V reaches the text box as the control character 22.
        HoldKeys({VK_CONTROL});
        Type(L'\x16');
        HoldKeys({});
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(form->field.Value(), c.value);
        form->FocusControl(form->before);
        EXPECT_EQ(Text(), c.left);
    }
    // Cut and paste back through the keyboard.
    TypedIntoField("42");
    SendMessageW(edit, EM_SETSEL, 0, -1);
    HoldKeys({VK_CONTROL});
    Type(L'\x18');
    EXPECT_EQ(Text(), "");
    Type(L'\x16');
    HoldKeys({});
    EXPECT_EQ(Text(), "42");
}

TEST_F(SpinFieldTest, UpAndDownStepFromTheValueReadIntoRange) {
    const struct {
        const char* before;
        const char* up;
        const char* down;
    } cases[] = {
        {"5", "6", "4"},          {"1024", "1024", "1023"}, {"1", "2", "1"}, {"", "2", "1"},
        {"2000", "1024", "1024"}, {"0", "1", "1"},          {"007", "8", "6"}, {"+5", "6", "4"},
        {"-999", "1", "1"},       {"9999", "1024", "1024"}, {"5-5", "2", "1"}, {"$1F", "32", "30"},
    };
    for (const auto& c : cases) {
        for (const WORD key : {VK_UP, VK_DOWN}) {
            SCOPED_TRACE(std::string("text \"") + c.before + (key == VK_UP ? "\" Up" : "\" Down"));
            TypedIntoField(c.before);
            PressKey(key);
            const std::string expected = key == VK_UP ? c.up : c.down;
            EXPECT_EQ(Text(), expected);
            EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, static_cast<DWORD>(expected.size())))
                << "the new number is selected, the caret did not wander";
        }
    }
    // The keyboard's auto-repeat repeats the step.
    TypedIntoField("1020");
    for (int i = 0; i < 6; ++i) PressKey(VK_UP);
    EXPECT_EQ(Text(), "1024");
}

TEST_F(SpinFieldTest, LeavingBringsOnlyNumbersOutOfRangeIntoRange) {
    const struct {
        const char* typed;
        std::int32_t value;
        const char* after;
    } cases[] = {
        {"0", 0, "1"},       {"-5", -5, "1"},    {"2000", 2000, "1024"}, {"1024", 1024, "1024"},
        {"007", 7, "007"},   {"+5", 5, "+5"},    {"", 1, ""},            {"-", 1, "-"},
        {"5-5", 1, "5-5"},   {"9999", 9999, "1024"}, {"-999", -999, "1"}, {"$FFF", 4095, "1024"},
    };
    // Tab, Shift+Tab, and a click on another control, which moves the focus.
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"Tab", [this] { TabAway(); }},
        {"Shift+Tab", [this] { ShiftTabAway(); }},
        {"focus to the second field", [this] { FocusSecond(); }},
    };
    for (const auto& way : ways)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.how) + ", text \"" + c.typed + "\"");
            TypedIntoField(c.typed);
            EXPECT_EQ(form->field.Value(), c.value) << "never brought into range on reading";
            way.leave();
            EXPECT_NE(GetFocus(), edit);
            EXPECT_EQ(Text(), c.after);
        }
}

TEST_F(SpinFieldTest, SwitchingToAnotherWindowIsNotLeaving) {
    TypedIntoField("2000");
    const HWND other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 50, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    SetFocus(other);
    Pump();
    EXPECT_EQ(GetFocus(), other);
    EXPECT_EQ(Text(), "2000");
    DestroyWindow(other);
    SetForegroundWindow(form->Handle());
    SetActiveWindow(form->Handle());
    Pump();
    EXPECT_EQ(GetFocus(), edit) << "the window gives the focus back to the field";
    EXPECT_EQ(Text(), "2000");
}

TEST_F(SpinFieldTest, EnteringByTabSelectsAllAndAMousePressPlacesTheCaret) {
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
        form->FocusControl(backwards ? static_cast<win::Control&>(form->second) : form->before);
        SetText("1234");
        if (backwards) HoldKeys({VK_SHIFT});
        PressKey(VK_TAB);
        HoldKeys({});
        ASSERT_EQ(GetFocus(), edit);
        EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{4}));
        TypeText("9");
        EXPECT_EQ(Text(), "9") << "typing replaces the selected text";
    }

    form->FocusControl(form->before);
    SetText("1234");
    RECT text;
    GetClientRect(edit, &text);
    const LPARAM middle = MAKELPARAM(text.right / 2, text.bottom / 2);
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageW(edit, WM_LBUTTONUP, 0, middle);
    Pump();
    ASSERT_EQ(GetFocus(), edit);
    const auto [start, end] = Selection();
    EXPECT_EQ(start, end) << "nothing selected";
    EXPECT_GT(start, 0u) << "the caret where the mouse was, inside the text";
    EXPECT_LT(start, 4u);
}

TEST_F(SpinFieldTest, SettingTheValueBringsItIntoRange) {
    const struct {
        std::int32_t value;
        const char* shown;
    } cases[] = {{5, "5"}, {10, "10"}, {1, "1"}, {1024, "1024"}, {5000, "1024"}, {1025, "1024"},
                 {0, "1"}, {-1, "1"}, {INT_MIN, "1"}, {INT_MAX, "1024"}};
    for (const auto& c : cases) {
        form->field.SetValue(c.value);
        EXPECT_EQ(Text(), c.shown) << c.value;
    }
    EXPECT_EQ(win::Window(form->second.FocusHandle()).Text(), "10") << "each field keeps its own value";
}

TEST_F(SpinFieldTest, EnterAndEscapeGetTheNumberAsTyped) {
    const struct {
        WORD key;
        const char* typed;
        const char* heard;
    } cases[] = {
        {VK_RETURN, "2000", "start 2000"}, {VK_RETURN, "0", "start 0"}, {VK_RETURN, "-5", "start -5"},
        {VK_RETURN, "5-5", "start 1"},     {VK_ESCAPE, "2000", "close 2000"}, {VK_ESCAPE, "-999", "close -999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heard);
        form->heard.clear();
        TypedIntoField(c.typed);
        PressKey(c.key);
        EXPECT_EQ(form->heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(GetFocus(), edit) << "the focus stays in the field";
        EXPECT_EQ(Text(), c.typed) << "neither inserted nor brought into range";
    }
    // With Shift, nothing is pressed and nothing inserted.
    form->heard.clear();
    TypedIntoField("12");
    HoldKeys({VK_SHIFT});
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    HoldKeys({});
    EXPECT_TRUE(form->heard.empty());
    EXPECT_EQ(Text(), "12");
}

TEST_F(SpinFieldTest, ButtonHalvesMeetOnTheDiagonalWhichStepsUp) {
    const int size = button.right - button.left;
    const int last = size - 1;
    const struct {
        int x, y;
        const char* after;  // from 5
    } cases[] = {
        {0, 0, "6"},           {last, 0, "6"},       {0, last, "6"},         {last / 2, last - last / 2, "6"},
        {last, last, "4"},     {last, 1, "4"},       {1, last, "4"},         {last / 2 + 1, last - last / 2, "4"},
        {size / 4, size / 4, "6"}, {3 * size / 4, 3 * size / 4, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        form->field.SetValue(5);
        form->FocusControl(form->before);
        MouseDown(c.x, c.y);
        EXPECT_EQ(Text(), c.after) << "one step at once";
        EXPECT_EQ(GetFocus(), edit) << "the press moved the focus into the field";
        MouseUp(c.x, c.y);
        EXPECT_EQ(Text(), c.after);
    }
    // The other mouse buttons do nothing.
    form->field.SetValue(5);
    form->FocusControl(form->before);
    for (const UINT message : {WM_RBUTTONDOWN, WM_MBUTTONDOWN}) MouseDown(0, 0, message);
    Pump();
    EXPECT_EQ(Text(), "5");
    EXPECT_NE(GetFocus(), edit);
}

TEST_F(SpinFieldTest, PressedHalfIsDrawnSunkenWithItsArrowMoved) {
    const int size = button.right - button.left;
    const int last = size - 1;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF arrow = GetSysColor(COLOR_BTNTEXT);
    struct Look {
        COLORREF upperEdge, lowerEdge;  // the upper half's top-left corner, the lower half's bottom-right
        COLORREF upperDiagonal, lowerDiagonal;
        POINT upArrowApex, downArrowApex;
    };
    // The arrows' apexes: the topmost arrow pixel of the upper half and the
    // bottommost of the lower half.
    const auto look = [&](const std::vector<COLORREF>& pixels) {
        // A pixel of the diagonal near its middle, and the one right of it.
        const int middle = last / 2;
        const int onDiagonal = (last - middle) * size + middle;
        Look l{pixels[0], pixels[last * size + last], pixels[onDiagonal], pixels[onDiagonal + 1], {-1, -1}, {-1, -1}};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (pixels[y * size + x] != arrow) continue;
                if (spin::HalfAt(x, y, size) == Half::Up) {
                    if (l.upArrowApex.x < 0) l.upArrowApex = {x, y};
                } else {
                    l.downArrowApex = {x, y};
                }
            }
        return l;
    };
    const Look released = look(DrawnButton());
    EXPECT_EQ(released.upperEdge, light);
    EXPECT_EQ(released.upperDiagonal, dark);
    EXPECT_EQ(released.lowerDiagonal, light);
    EXPECT_EQ(released.lowerEdge, dark);
    ASSERT_GE(released.upArrowApex.x, 0) << "an up arrow in the upper half";
    ASSERT_GE(released.downArrowApex.x, 0) << "a down arrow in the lower half";
    EXPECT_LT(released.upArrowApex.y, released.downArrowApex.y);

    const struct {
        int x, y;
        Half half;
    } presses[] = {{1, 1, Half::Up}, {last - 1, last - 1, Half::Down}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.half == Half::Up ? "up" : "down");
        MouseDown(press.x, press.y);
        EXPECT_EQ(form->field.PressedHalf(), press.half);
        const Look pressed = look(DrawnButton());
        const bool up = press.half == Half::Up;
        EXPECT_EQ(pressed.upperEdge, up ? dark : light);
        EXPECT_EQ(pressed.upperDiagonal, up ? light : dark);
        EXPECT_EQ(pressed.lowerDiagonal, up ? light : dark);
        EXPECT_EQ(pressed.lowerEdge, up ? dark : light);
        const POINT moved = up ? pressed.upArrowApex : pressed.downArrowApex;
        const POINT still = up ? pressed.downArrowApex : pressed.upArrowApex;
        const POINT before = up ? released.upArrowApex : released.downArrowApex;
        EXPECT_EQ(moved.x, before.x + 1);
        EXPECT_EQ(moved.y, before.y + 1);
        EXPECT_EQ(still.x, (up ? released.downArrowApex : released.upArrowApex).x);

        // Off the pressed half it is drawn released; back on it, pressed again.
        MouseMove(up ? last : 0, up ? last : 0);
        EXPECT_EQ(form->field.PressedHalf(), Half::None);
        EXPECT_EQ(look(DrawnButton()).upperEdge, light);
        MouseMove(press.x, press.y);
        EXPECT_EQ(look(DrawnButton()).upperEdge, pressed.upperEdge);
        MouseUp(press.x, press.y);
        EXPECT_EQ(form->field.PressedHalf(), Half::None);
        EXPECT_EQ(look(DrawnButton()).upperEdge, light);
    }
}

TEST_F(SpinFieldTest, HeldButtonRepeatsAfter400msThenEvery100ms) {
    const int last = button.right - button.left - 1;
    for (const auto& [x, y, half, from, step] :
         {std::tuple{1, 1, "up", 1, +1}, std::tuple{last - 1, last - 1, "down", 500, -1}}) {
        SCOPED_TRACE(half);
        repeatTimer.asked.clear();
        form->field.SetValue(from);
        MouseDown(x, y);
        EXPECT_EQ(form->field.Value(), from + step) << "one step at once";
        EXPECT_EQ(repeatTimer.asked, std::vector<UINT>{400}) << "the first repeat waits 400 ms";
        for (int ticks = 1; ticks <= 5; ++ticks) {
            Tick();
            EXPECT_EQ(form->field.Value(), from + step * (1 + ticks)) << "one step per tick";
        }
        EXPECT_EQ(repeatTimer.asked, (std::vector<UINT>{400, 100})) << "then every 100 ms, asked once";
        EXPECT_EQ(repeatTimer.running.value_or(0), 100u);

        // Released, the timer is gone and the text stays.
        MouseUp(x, y);
        EXPECT_FALSE(repeatTimer.running) << "released, the repeat ends";
        EXPECT_EQ(form->field.Value(), from + step * 6);
        EXPECT_EQ(form->field.PressedHalf(), Half::None);
    }
    // A short press steps once: released before its first delay, nothing repeats.
    repeatTimer.asked.clear();
    form->field.SetValue(5);
    MouseDown(1, 1);
    MouseUp(1, 1);
    EXPECT_EQ(repeatTimer.asked, std::vector<UINT>{400});
    EXPECT_FALSE(repeatTimer.running);
    EXPECT_EQ(Text(), "6");
}

TEST_F(SpinFieldTest, RepeatPausesWhileThePointerIsOffThePressedHalfAndResumesWithoutANewFirstDelay) {
    const int last = button.right - button.left - 1;
    const struct {
        const char* when;
        int ticksBeforeLeaving;
    } cases[] = {{"off during the first delay", 0}, {"off after two repeats", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        repeatTimer.asked.clear();
        form->field.SetValue(500);
        MouseDown(last - 1, last - 1);  // down
        for (int i = 0; i < c.ticksBeforeLeaving; ++i) Tick();
        const int before = form->field.Value();
        EXPECT_EQ(before, 499 - c.ticksBeforeLeaving);

        MouseMove(1, 1);  // over the other half
        EXPECT_EQ(form->field.PressedHalf(), Half::None);
        for (int i = 0; i < 4; ++i) Tick();
        EXPECT_EQ(form->field.Value(), before) << "paused";
        EXPECT_TRUE(repeatTimer.running) << "the timer keeps running, so that the repeat can resume";

        MouseMove(last - 1, last - 1);
        EXPECT_EQ(form->field.PressedHalf(), Half::Down);
        EXPECT_EQ(form->field.Value(), before) << "coming back is no step of its own";
        Tick();
        Tick();
        EXPECT_EQ(form->field.Value(), before - 2) << "resumed when the pointer came back";
        EXPECT_EQ(repeatTimer.asked, (std::vector<UINT>{400, 100})) << "without a new first delay";
        MouseUp(last - 1, last - 1);
        EXPECT_FALSE(repeatTimer.running);
    }
    // Released while off the pressed half: no step, and the repeat ends.
    form->field.SetValue(500);
    MouseDown(last - 1, last - 1);
    MouseMove(1, 1);
    MouseUp(1, 1);
    EXPECT_FALSE(repeatTimer.running);
    EXPECT_EQ(Text(), "499");
}

TEST_F(SpinFieldTest, LosingTheMouseCaptureEndsThePress) {
    form->field.SetValue(5);
    MouseDown(1, 1);
    Tick();
    EXPECT_EQ(GetCapture(), form->field.Handle());
    ReleaseCapture();  // as when a window pops up or the system cancels the mode
    EXPECT_EQ(form->field.PressedHalf(), Half::None);
    EXPECT_FALSE(repeatTimer.running) << "the repeat ends";
    EXPECT_EQ(Text(), "7");
}

// With the system's own timer the repeat comes by itself, one step a tick,
// and a release stops the timer.
TEST_F(SpinFieldTest, HeldButtonRepeatsOnTheSystemsTimer) {
    // The field's timer id, seen by the stand-in; it is the same for every field.
    MouseDown(1, 1);
    MouseUp(1, 1);
    const UINT_PTR timerId = repeatTimer.id;

    const HWND second = form->second.Handle();
    const HWND secondEdit = form->second.FocusHandle();
    const auto press = [&](UINT message, WPARAM keys) {
        POINT screen{button.left + 1, button.top + 1};
        ClientToScreen(second, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(second, message, keys, MAKELPARAM(button.left + 1, button.top + 1));
    };
    press(WM_LBUTTONDOWN, MK_LBUTTON);
    std::vector<std::string> shown{win::Window(secondEdit).Text()};
    // However slow the machine, the ticks come; a timer that never fires
    // fails the test rather than hanging it.
    const ULONGLONG deadline = GetTickCount64() + 60'000;
    while (shown.size() < 4 && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
        MSG message;
        while (shown.size() < 4 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
            if (win::Window(secondEdit).Text() != shown.back()) shown.push_back(win::Window(secondEdit).Text());
        }
    }
    press(WM_LBUTTONUP, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"11", "12", "13", "14"}));
    EXPECT_FALSE(KillTimer(second, timerId)) << "released, the field has stopped its timer";
}

}  // namespace
