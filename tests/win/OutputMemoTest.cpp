// The output area in this process: the end state that FinishOutput leaves
// (centred lines, focus, caret before the first character, first line in
// view, no line break after the last password), that it looks like the
// centred edit control it replaces, that long lines do not wrap, and that the
// user can type, select, scroll and copy as in an edit control.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/Cp1251.h"
#include "tests/win/DesignedFace.h"
#include "tests/win/MessageLoop.h"
#include "tests/win/Picture.h"
#include "ui/MainWindow.h"
#include "ui/OutputMemo.h"
#include "ui/ResourceIds.h"
#include "win/Edit.h"
#include "win/Form.h"
#include "win/Text.h"

namespace {

using wintest::HoldKeys;
using wintest::Pump;

constexpr win::FontDesc kWindowFont{L"MS Sans Serif", 11, false, false, RUSSIAN_CHARSET};
constexpr win::FontDesc kTextFont{L"Courier New", 13, false, false, RUSSIAN_CHARSET, true};
constexpr COLORREF kGrey = RGB(224, 224, 224);
constexpr win::Bounds kOutputBounds{16, 216, 360, 166};
constexpr win::Bounds kReferenceBounds{16, 16, 360, 166};
constexpr int kReferenceId = 4001;
constexpr COLORREF kUnpainted = RGB(255, 0, 255);

// The output area as it was first made: Windows' multi-line edit control with centred lines.
class CentredEdit : public win::Memo {
protected:
    DWORD BaseStyle() const override { return Memo::BaseStyle() | ES_CENTER | ES_AUTOHSCROLL | WS_VSCROLL; }
};

// A window with the output area where the main window has it, and the old
// edit control above it for comparison.
class MemoForm : public win::Form {
public:
    TOutputMemo output;
    CentredEdit reference;

protected:
    win::FormDesign Design() const override { return {"memo", 392, 425, kWindowFont}; }
    void BuildControls() override {
        const HFONT font = Font(kTextFont);
        const win::Colors colors{kGrey, RGB(0, 0, 0)};
        Place(reference, {kReferenceId, kReferenceBounds, "", 0, font, colors});
        Place(output, {ID_OutputArea, kOutputBounds, "", 0, font, colors});
        SetFocusOrder({&reference, &output});
    }
};

using wintest::Picture;

// The client area as the window paints it, magenta where it paints nothing.
Picture Capture(HWND window) { return wintest::Printed(window, kUnpainted); }

class OutputMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.Create(nullptr);
        form.Show();
        SetForegroundWindow(form.Handle());
        Pump();
    }
    void TearDown() override { HoldKeys({}); }

    void PressKey(WORD key) { wintest::PressKey(form, key); }
    void Type(const std::wstring& text) {
        for (wchar_t c : text) Send(WM_CHAR, c);
        Pump();
    }

    // The Generate command's three steps.
    void Show(const std::vector<std::string>& passwords) {
        form.output.ClearOutput();
        for (const std::string& password : passwords) form.output.AppendLine(password);
        form.output.FinishOutput();
        Pump();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(form.output.Handle(), message, wParam, lParam);
    }
    std::string Text() const { return form.output.Text(); }
    std::pair<DWORD, DWORD> Selection() {
        DWORD start = 99, end = 99;
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    static POINT Caret() {
        POINT at{};
        GetCaretPos(&at);
        return at;
    }
    // Where the old edit control draws a character of the same text.
    POINT ReferencePoint(int position) {
        const LRESULT at = SendMessageW(form.reference.Handle(), EM_POSFROMCHAR, static_cast<WPARAM>(position), 0);
        return {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    }
    RECT ReferenceTextArea() {
        RECT area;
        SendMessageW(form.reference.Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        return area;
    }
    // Puts the caret before `position` and returns where it is drawn.
    POINT CaretAt(int position) {
        Send(EM_SETSEL, static_cast<WPARAM>(position), position);
        Pump();
        return Caret();
    }
    // The system's pointer is put where the click is, as a real one would
    // be: a move that the system reports while the button is held then
    // finds it there, not wherever an earlier test left it.
    void Click(POINT at, UINT message = WM_LBUTTONDOWN) {
        POINT screen = at;
        ClientToScreen(form.output.Handle(), &screen);
        SetCursorPos(screen.x, screen.y);
        Pump();
        Send(message, 0, MAKELPARAM(at.x, at.y));
        if (message == WM_LBUTTONDOWN) Send(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        Pump();
    }
    int FirstVisibleLine() { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }

    static std::vector<std::string> Passwords(int count, int length) {
        std::vector<std::string> passwords;
        for (int i = 0; i < count; ++i) {
            std::string password;
            for (int k = 0; k < length; ++k) password += static_cast<char>('a' + (i * 7 + k * 3) % 26);
            passwords.push_back(password);
        }
        return passwords;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
        return text;
    }

    MemoForm form;
};

TEST_F(OutputMemoTest, FinishLeavesThePasswordsWithTheCaretBeforeTheFirstAndTheFocusInside) {
    const std::vector<std::string> passwords = {"h9c0p", "g3it3", "x1"};
    form.reference.Focus();
    Show(passwords);

    EXPECT_EQ(Text(), "h9c0p\r\ng3it3\r\nx1");  // no line break after the last one
    EXPECT_EQ(GetFocus(), form.output.Handle());
    EXPECT_EQ(form.FocusedControl(), &form.output);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
    EXPECT_EQ(FirstVisibleLine(), 0);
    EXPECT_EQ(Send(EM_GETLINECOUNT), 3);
    EXPECT_EQ(Send(EM_LINEINDEX, 1), 7);
    EXPECT_EQ(Send(EM_LINELENGTH, 7), 5);
    EXPECT_EQ(Send(EM_LINEFROMCHAR, 15), 2);

    // The caret stands where the old edit control draws the first character.
    form.reference.SetText(Text());
    EXPECT_EQ(Caret().x, ReferencePoint(0).x);
    EXPECT_EQ(Caret().y, ReferencePoint(0).y);

    // A second command replaces the passwords; its first line is shown again.
    Send(EM_SETSEL, 20, 20);
    Show({"abc"});
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST_F(OutputMemoTest, EmptyPasswordsLeaveOnlyTheBreaksBetweenThem) {
    Show({});
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(GetFocus(), form.output.Handle());
    Show({""});
    EXPECT_EQ(Text(), "");
    Show({"", "", ""});
    EXPECT_EQ(Text(), "\r\n\r\n");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
    // A line the user typed after the last password stays a line of its own.
    Send(EM_SETSEL, 4, 4);
    Type(L"typed");
    form.output.AppendLine("next");
    EXPECT_EQ(Text(), "\r\n\r\ntyped\r\nnext\r\n");
}

TEST_F(OutputMemoTest, FiveByTenLooksExactlyLikeTheCentredEditControl) {
    Show(Passwords(10, 5));
    form.reference.SetText(Text());
    form.reference.Focus();  // neither shows a caret or a selection now
    Pump();
    const Picture ours = Capture(form.output.Handle());
    const Picture old = Capture(form.reference.Handle());
    form.output.Focus();
    ASSERT_EQ(ours.width, old.width);
    ASSERT_EQ(ours.height, old.height);
    EXPECT_EQ(ours.Count(kUnpainted), 0);
    EXPECT_GT(ours.Count(RGB(0, 0, 0)), 100);  // black text on grey
    int different = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) different += ours.pixels[i] != old.pixels[i];
    EXPECT_EQ(different, 0);

    // The same lines, the same text area and the same scroll range.
    RECT area = ReferenceTextArea();
    for (int line = 0; line < 10; ++line) {
        const int start = line * 7;
        EXPECT_EQ(CaretAt(start).x, ReferencePoint(start).x) << line;
        EXPECT_EQ(CaretAt(start).y, area.top + line * (ReferencePoint(7).y - ReferencePoint(0).y)) << line;
    }
    SCROLLINFO ourScroll{sizeof ourScroll, SIF_ALL, 0, 0, 0, 0, 0}, oldScroll{sizeof oldScroll, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(form.output.Handle(), SB_VERT, &ourScroll);
    GetScrollInfo(form.reference.Handle(), SB_VERT, &oldScroll);
    EXPECT_EQ(ourScroll.nMax, oldScroll.nMax);
    EXPECT_EQ(ourScroll.nPage, oldScroll.nPage);
}

TEST_F(OutputMemoTest, FullAreaHoldsAMegabyteWithoutWrappingAndStartsAtTheLeftEdge) {
    const std::vector<std::string> passwords = Passwords(1024, 1024);
    Show(passwords);
    const std::string text = Text();
    EXPECT_EQ(text, Joined(passwords));
    EXPECT_EQ(text.size(), 1024u * 1024u + 1023u * 2u);
    EXPECT_EQ(Send(EM_GETLINECOUNT), 1024);  // one line per password: nothing wraps
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
    EXPECT_EQ(FirstVisibleLine(), 0);
    EXPECT_EQ(GetFocus(), form.output.Handle());
    // A line wider than the area starts at its left edge, where the caret is.
    EXPECT_EQ(Caret().x, ReferenceTextArea().left);
    EXPECT_EQ(Caret().y, ReferenceTextArea().top);
    SCROLLINFO scroll{sizeof scroll, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(form.output.Handle(), SB_VERT, &scroll);
    EXPECT_EQ(scroll.nMax, 1023);
    EXPECT_EQ(scroll.nPos, 0);
}

TEST_F(OutputMemoTest, LongLineScrollsSidewaysWithTheCaret) {
    Show({std::string(300, 'w'), "short"});
    RECT client;
    GetClientRect(form.output.Handle(), &client);
    const POINT start = Caret();
    PressKey(VK_END);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{300}, DWORD{300}));
    EXPECT_GT(Caret().x, client.left);
    EXPECT_LT(Caret().x, client.right);  // the view followed the caret
    EXPECT_EQ(Caret().y, start.y);
    // Back at the start the line begins at the left edge again.
    PressKey(VK_HOME);
    EXPECT_EQ(Caret().x, start.x);
    // The short line below is centred.
    PressKey(VK_DOWN);
    EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), 1);
    form.reference.SetText(Text());
    EXPECT_EQ(CaretAt(302).x, ReferencePoint(302).x);
}

TEST_F(OutputMemoTest, TypingEditsTheTextButEnterAndTabAddNothing) {
    Show({"abc", "def"});
    Type(L"XY");
    EXPECT_EQ(Text(), "XYabc\r\ndef");
    PressKey(VK_RIGHT);
    PressKey(VK_BACK);
    EXPECT_EQ(Text(), "XYbc\r\ndef");
    PressKey(VK_DELETE);
    EXPECT_EQ(Text(), "XYc\r\ndef");
    Type(L"\t\r\n");
    PressKey(VK_RETURN);
    PressKey(VK_TAB);  // moves the focus on, types nothing
    EXPECT_EQ(Text(), "XYc\r\ndef");
    EXPECT_EQ(GetFocus(), form.reference.Handle());
    // Russian letters arrive as UTF-16 and read back as cp1251.
    form.output.Focus();
    Send(EM_SETSEL, 0, 0);
    Type(win::Widen(cp1251::Literal(u8"Жж").view()));
    EXPECT_EQ(Text(), cp1251::Literal(u8"Жж").str() + "XYc\r\ndef");
    // Deleting at the end of a line joins it with the next, the break going as one.
    Send(EM_SETSEL, 5, 5);
    PressKey(VK_DELETE);
    EXPECT_EQ(Text(), cp1251::Literal(u8"Жж").str() + "XYcdef");
}

TEST_F(OutputMemoTest, UndoTakesBackTheLastEditAndThenRedoesIt) {
    Show({"abc"});
    EXPECT_FALSE(Send(EM_CANUNDO));
    Send(EM_SETSEL, 3, 3);
    Type(L"123");
    EXPECT_EQ(Text(), "abc123");
    HoldKeys({VK_CONTROL});
    Type(L"\x1A");  // Ctrl+Z
    EXPECT_EQ(Text(), "abc");
    Send(EM_UNDO);
    EXPECT_EQ(Text(), "abc123");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{3}, DWORD{6}));  // what came back is selected
}

// A replacement that cannot be undone drops the undo step, as in an edit
// control: that step's positions no longer hold, and undoing it would cut
// out of the text.
TEST_F(OutputMemoTest, ReplacingWithoutUndoDropsTheUndoStep) {
    Show({"abc"});
    Send(EM_SETSEL, 3, 3);
    Type(L"123");
    ASSERT_TRUE(Send(EM_CANUNDO));
    Send(EM_SETSEL, 0, -1);
    const std::wstring replacement = L"x";
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(replacement.c_str()));
    ASSERT_FALSE(Send(EM_CANUNDO));
    Send(EM_UNDO);
    HoldKeys({VK_CONTROL});
    Type(L"\x1A");  // Ctrl+Z
    EXPECT_EQ(Text(), "x");
}

TEST_F(OutputMemoTest, ShiftArrowsAndCtrlKeysSelectAsInAnEditControl) {
    Show({"one two", "three", "four"});
    HoldKeys({VK_SHIFT});
    PressKey(VK_END);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{7}));
    PressKey(VK_DOWN);
    EXPECT_EQ(Selection().first, 0u);
    EXPECT_EQ(Send(EM_LINEFROMCHAR, Selection().second), 1);
    HoldKeys({VK_CONTROL});
    PressKey(VK_END);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{20}, DWORD{20}));
    PressKey(VK_HOME);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
    PressKey(VK_RIGHT);  // a word and its blank
    EXPECT_EQ(Selection(), std::make_pair(DWORD{4}, DWORD{4}));
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);  // from the end of a line to the start of the next
    EXPECT_EQ(Selection(), std::make_pair(DWORD{9}, DWORD{9}));
    PressKey('A');
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{20}));
    HoldKeys({});
    PressKey(VK_LEFT);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{19}, DWORD{19}));
}

TEST_F(OutputMemoTest, CopyCutAndPasteGoThroughTheClipboard) {
    const std::vector<std::string> passwords = Passwords(1024, 1024);
    Show(passwords);
    HoldKeys({VK_CONTROL});
    PressKey('A');
    PressKey('C');
    HoldKeys({});
    ASSERT_TRUE(OpenClipboard(nullptr));
    const auto* copied = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    ASSERT_NE(copied, nullptr);
    const std::string clip = win::Narrow(copied);
    GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
    CloseClipboard();
    EXPECT_EQ(clip, Joined(passwords));
    EXPECT_EQ(std::count(clip.begin(), clip.end(), '\n'), 1023);
    EXPECT_EQ(clip.size() - 2 * 1023, 1024u * 1024u);

    Show({"abc", "def"});
    Send(EM_SETSEL, 1, 6);
    Send(WM_CUT);
    EXPECT_EQ(Text(), "aef");
    Send(EM_SETSEL, 3, 3);
    Send(WM_PASTE);
    EXPECT_EQ(Text(), "aefbc\r\nd");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{8}, DWORD{8}));
}

// Every way of copying or cutting puts the text on the clipboard with the
// three registered formats that keep it out of Windows' clipboard history,
// the cloud clipboard and clipboard monitors, each a DWORD 0. (Wine keeps no
// history: the formats are read back as any other program would.)
TEST_F(OutputMemoTest, CopiesAndCutsAreKeptOutOfClipboardHistory) {
    struct Way {
        const char* name;
        std::function<void()> copy;
        std::string textLeft;
    };
    const Way ways[] = {
        {"Ctrl+C", [this] { HoldKeys({VK_CONTROL}); PressKey('C'); HoldKeys({}); }, "abc\r\ndef"},
        {"Ctrl+Insert", [this] { HoldKeys({VK_CONTROL}); PressKey(VK_INSERT); HoldKeys({}); }, "abc\r\ndef"},
        {"WM_COPY, which the context menu's Copy sends", [this] { Send(WM_COPY); }, "abc\r\ndef"},
        {"Ctrl+X", [this] { HoldKeys({VK_CONTROL}); PressKey('X'); HoldKeys({}); }, "aef"},
        {"Shift+Delete", [this] { HoldKeys({VK_SHIFT}); PressKey(VK_DELETE); HoldKeys({}); }, "aef"},
        {"WM_CUT, which the context menu's Cut sends", [this] { Send(WM_CUT); }, "aef"},
    };
    const wchar_t* const keptOut[] = {L"ExcludeClipboardContentFromMonitorProcessing", L"CanIncludeInClipboardHistory",
                                      L"CanUploadToCloudClipboard"};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        Show({"abc", "def"});
        Send(EM_SETSEL, 1, 6);
        way.copy();
        EXPECT_EQ(Text(), way.textLeft);

        ASSERT_TRUE(OpenClipboard(nullptr));
        std::wstring copied = L"<none>";
        if (const HANDLE text = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(text))) {
                copied = characters;
                GlobalUnlock(text);
            }
        }
        std::vector<std::optional<DWORD>> values;  // none where the format is missing or too small
        for (const wchar_t* name : keptOut) {
            std::optional<DWORD> value;
            const HANDLE data = GetClipboardData(RegisterClipboardFormatW(name));
            if (data && GlobalSize(data) >= sizeof(DWORD)) {
                if (const auto* word = static_cast<const DWORD*>(GlobalLock(data))) {
                    value = *word;
                    GlobalUnlock(data);
                }
            }
            values.push_back(value);
        }
        CloseClipboard();
        EXPECT_EQ(copied, L"bc\r\nd");
        EXPECT_EQ(values, std::vector<std::optional<DWORD>>(std::size(keptOut), DWORD{0}));
    }
}

// Another program holds the clipboard open (here: another thread) while the
// user cuts, by each of the three ways: the text stays where it is.
TEST_F(OutputMemoTest, ACutThatCannotReachTheClipboardRemovesNothing) {
    struct Way {
        const char* name;
        std::function<void()> cut;
    };
    const Way ways[] = {
        {"WM_CUT", [this] { Send(WM_CUT); }},
        {"Ctrl+X", [this] { HoldKeys({VK_CONTROL}); PressKey('X'); HoldKeys({}); }},
        {"Shift+Delete", [this] { HoldKeys({VK_SHIFT}); PressKey(VK_DELETE); HoldKeys({}); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Show({"abc", "def"});
        Send(EM_SETSEL, 1, 6);
        std::promise<void> opened, done;
        std::thread holder([&] {
            const bool open = OpenClipboard(nullptr);
            opened.set_value();
            done.get_future().wait();
            if (open) CloseClipboard();
        });
        opened.get_future().wait();
        way.cut();
        done.set_value();
        holder.join();
        EXPECT_EQ(Text(), "abc\r\ndef");
        EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{6}));
        // With the clipboard free again the same cut goes through.
        way.cut();
        EXPECT_EQ(Text(), "aef");
    }
}

TEST_F(OutputMemoTest, MouseClicksDragsAndDoubleClicksSelectWhereThePointerIs) {
    Show({"alpha beta", "gamma", "delta"});
    const POINT beta = CaretAt(6);
    const POINT delta = CaretAt(19);
    Send(EM_SETSEL, 0, 0);
    Click({beta.x + 1, beta.y + 3});
    EXPECT_EQ(Selection(), std::make_pair(DWORD{6}, DWORD{6}));
    // Dragging down to "delta" selects everything between.
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(beta.x + 1, beta.y + 3));
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(delta.x + 1, delta.y + 3));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(delta.x + 1, delta.y + 3));
    EXPECT_EQ(Selection(), std::make_pair(DWORD{6}, DWORD{19}));
    Click({beta.x + 4, beta.y + 3}, WM_LBUTTONDBLCLK);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{6}, DWORD{10}));
    // The mouse takes the focus.
    form.reference.Focus();
    Click({beta.x + 1, beta.y + 3});
    EXPECT_EQ(GetFocus(), form.output.Handle());
}

TEST_F(OutputMemoTest, ScrollBarWheelAndPageKeysMoveTheView) {
    Show(Passwords(100, 8));
    SCROLLINFO scroll{sizeof scroll, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(form.output.Handle(), SB_VERT, &scroll);
    const int page = static_cast<int>(scroll.nPage);
    EXPECT_EQ(page, (ReferenceTextArea().bottom - ReferenceTextArea().top) / (CaretAt(10).y - CaretAt(0).y));
    Send(EM_SETSEL, 0, 0);
    Send(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(FirstVisibleLine(), page);
    Send(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(FirstVisibleLine(), page - 1);
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    EXPECT_EQ(FirstVisibleLine(), page - 1 + static_cast<int>(perNotch));
    Send(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(FirstVisibleLine(), 100 - page);
    // Page Down moves the caret a page and the view with it.
    Send(EM_SETSEL, 0, 0);
    Send(EM_SCROLLCARET);
    PressKey(VK_NEXT);
    EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), page);
    EXPECT_EQ(FirstVisibleLine(), 1);
}

TEST_F(OutputMemoTest, SelectionShowsOnlyWhileTheAreaHasTheFocus) {
    Show({"abcdef", "ghijkl"});
    Send(EM_SETSEL, 0, -1);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(Capture(form.output.Handle()).Count(highlight), 50);
    form.reference.Focus();
    Pump();
    EXPECT_EQ(Capture(form.output.Handle()).Count(highlight), 0);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{14}));
}

TEST(OutputMemoInMainWindow, UsesCourierNewOnGrey) {
    MainWindow mainForm;
    mainForm.Create(nullptr);
    const HWND memo = GetDlgItem(mainForm.Handle(), ID_OutputArea);
    ASSERT_EQ(memo, mainForm.outputArea.Handle());
    LOGFONTW font{};
    const auto given = reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0));
    GetObjectW(given, sizeof font, &font);
    EXPECT_TRUE(wintest::NamesTheDesignedFace(given, L"Courier New"));
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(font.lfCharSet, RUSSIAN_CHARSET);
    const Picture picture = Capture(memo);
    EXPECT_EQ(picture.At(picture.width / 2, picture.height / 2), kGrey);
    EXPECT_TRUE(GetWindowLongW(memo, GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(GetWindowLongW(memo, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(SendMessageW(memo, WM_GETTEXTLENGTH, 0, 0), 0);  // emptied when the window was made
}

// The memo's window can outlive the object: a form destroys its windows in
// its own destructor, after the members that are its controls are gone.
// From then on the window must not reach the freed object.
TEST(OutputMemoLifetime, WindowThatOutlivesItsObjectLeavesItAlone) {
    class Holder : public win::Form {
    public:
        std::optional<TOutputMemo> output;

    protected:
        win::FormDesign Design() const override { return {"memo", 392, 425, kWindowFont}; }
        void BuildControls() override {
            output.emplace();
            Place(*output, {ID_OutputArea, kOutputBounds, "", 0, Font(kTextFont)});
        }
    };
    Holder form;
    form.Create(nullptr);
    form.output->AppendLine("abc");
    const HWND window = form.output->Handle();
    SetFocus(window);
    form.output.reset();
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
    EXPECT_EQ(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 0);  // the system's answer, not the freed object's
    SetFocus(form.Handle());
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
