// The help window built in this process: its layout and look, the header
// over the help text, the two links as the shell receives them, hints and
// pointers, and how it shows and hides.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/Cp1251.h"
#include "common/HelpLinks.h"
#include "tests/win/DesignedFace.h"
#include "tests/win/ProgramWindows.h"
#include "ui/HelpAuthor.h"
#include "ui/HelpText.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "ui/ResourceIds.h"
#include "ui/Title.h"
#include "win/Application.h"
#include "win/Text.h"

namespace {

using wintest::Pump;

using cp1251::Literal;

constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kAqua = RGB(0, 255, 255);
constexpr COLORREF kLime = RGB(0, 255, 0);

struct ShellCall {
    HWND owner;
    std::string target;
};

BOOL CALLBACK CountShownHelpWindows(HWND window, LPARAM count) {
    if (IsWindowVisible(window) && win::Window(window).Text() == Literal(u8"Помощь").view())
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

class HelpWindowTest : public wintest::ProgramWindowsTest {
protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        helpForm->OpenLink = [this](HWND owner, const std::string& target) { shellCalls.push_back({owner, target}); };
    }

    HWND Child(int id) const { return GetDlgItem(helpForm->Handle(), id); }

    // Shows the help window as the Help button does, and lets it settle.
    void ShowHelp() {
        helpForm->ShowInFront();
        Pump();
    }

    void PressKey(WORD key) { wintest::PressKey(*helpForm, key); }

    // A left click in the middle of a control, as the mouse delivers it.
    void Click(int id) {
        const HWND control = Child(id);
        RECT client;
        GetClientRect(control, &client);
        const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(control, WM_LBUTTONUP, 0, at);
        Pump();
    }

    RECT BoundsInForm(HWND control) const {
        RECT bounds;
        GetWindowRect(control, &bounds);
        MapWindowPoints(nullptr, helpForm->Handle(), reinterpret_cast<POINT*>(&bounds), 2);
        return bounds;
    }

    std::vector<ShellCall> shellCalls;
};

TEST_F(HelpWindowTest, WindowIsAFixedHiddenHelpWindow) {
    const HWND window = helpForm->Handle();
    EXPECT_EQ(helpForm->Text(), Literal(u8"Помощь").view());
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 392);
    EXPECT_EQ(client.bottom, 423);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(HelpWindowTest, ControlsLieWhereTheLayoutPutsThemWithTheirTexts) {
    const struct {
        int id;
        const wchar_t* windowClass;
        RECT bounds;  // in the window's client area
        std::string text;
        DWORD styleOn, styleOff;
        bool clientEdge;
    } rows[] = {
        {ID_HelpText, L"Edit", {0, 0, 392, 423}, help::kHelpText.str(),
         ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP, ES_AUTOHSCROLL | WS_HSCROLL | WS_BORDER, true},
        // The flat border: an edit control takes WS_BORDER out of its style and draws the line itself.
        // Its text: CreditLinesShowInFullWithTheDateAtTheRightEnd.
        {ID_Credits, L"Edit", {1, 1, 374, 75}, "", ES_MULTILINE | ES_READONLY,
         ES_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, false},
        {ID_MailLink, L"Static", {80, 51, 280, 67}, help::kAuthorName.str(), SS_CENTER | SS_NOTIFY, WS_TABSTOP, false},
        {ID_SiteLink, L"Static", {80, 32, 280, 48}, help::kAuthorSite.str(), SS_CENTER | SS_NOTIFY, WS_TABSTOP, false},
    };
    for (const auto& row : rows) {
        const HWND control = Child(row.id);
        ASSERT_TRUE(control) << row.id;
        const RECT bounds = BoundsInForm(control);
        EXPECT_EQ(bounds.left, row.bounds.left) << row.id;
        EXPECT_EQ(bounds.top, row.bounds.top) << row.id;
        EXPECT_EQ(bounds.right, row.bounds.right) << row.id;
        EXPECT_EQ(bounds.bottom, row.bounds.bottom) << row.id;
        wchar_t windowClass[32];
        GetClassNameW(control, windowClass, 32);
        EXPECT_STREQ(windowClass, row.windowClass) << row.id;
        if (row.id != ID_Credits) {
            EXPECT_EQ(win::Window(control).Text(), row.text) << row.id;
        }
        const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
        EXPECT_EQ(style & row.styleOn, row.styleOn) << row.id;
        EXPECT_EQ(style & row.styleOff, 0u) << row.id;
        const LONG exStyle = GetWindowLongW(control, GWL_EXSTYLE);
        EXPECT_EQ((exStyle & WS_EX_CLIENTEDGE) != 0, row.clientEdge) << row.id;
        EXPECT_FALSE(exStyle & WS_EX_STATICEDGE) << row.id;
    }
}

TEST_F(HelpWindowTest, ProgramNameIsSizedToItsCaption) {
    const HWND name = Child(ID_ProgramName);
    EXPECT_EQ(win::Window(name).Text(), "Vantrel  ver 1.1");
    const HDC dc = GetDC(name);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(name, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, 0, 0};
    DrawTextW(dc, L"Vantrel  ver 1.1", -1, &needed, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(name, dc);
    const RECT bounds = BoundsInForm(name);
    EXPECT_EQ(bounds.left, 72);
    EXPECT_EQ(bounds.top, 8);
    EXPECT_EQ(bounds.right - bounds.left, needed.right);
    EXPECT_EQ(bounds.bottom - bounds.top, needed.bottom);
}

TEST_F(HelpWindowTest, HelpTextHoldsTheFortyFourLinesByteForByte) {
    const std::string text = win::Window(Child(ID_HelpText)).Text();
    EXPECT_EQ(text, help::kHelpText.view()) << "nothing lost between cp1251 and the control";
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line ends like the others";
    for (int empty : {1, 2, 3, 4, 5, 9, 17, 20, 26, 33, 37, 38, 43, 44}) EXPECT_EQ(lines[empty - 1], "") << empty;
    EXPECT_EQ(lines[5], Literal(u8"     Программа предназначена для генерирования ").view());
    EXPECT_EQ(lines[34], Literal(u8" программы поставьте флажок \"Сохранять настройки ").view());
    EXPECT_EQ(lines[35], Literal(u8" при выходе из программы\".").view());
    EXPECT_EQ(lines[41], Literal(u8" данной программы.").view());
}

TEST_F(HelpWindowTest, CreditLineHasThePlaceAndTheDateAtItsEnds) {
    const std::string text = help::CreditText();
    const std::string prefix = "\r\n\r\n\r\n     ";
    const std::string date = Literal(u8"февраль 2005").str();
    ASSERT_EQ(text.substr(0, prefix.size()), prefix);
    const std::size_t placeEnd = text.find(' ', prefix.size());
    ASSERT_NE(placeEnd, std::string::npos);
    EXPECT_GT(placeEnd, prefix.size()) << "a place name follows the five blanks";
    EXPECT_EQ(text.substr(placeEnd), std::string(73, ' ') + date + "\r\n");
}

// Whatever font the system gives for MS Sans Serif in Cyrillic (under an
// English locale Wine has none and falls back to a wider one), the memo shows
// all four lines, the fourth unwrapped with the date at its right end.
TEST_F(HelpWindowTest, CreditLinesShowInFullWithTheDateAtTheRightEnd) {
    const HWND memo = Child(ID_Credits);
    const std::string text = win::Window(memo).Text();
    EXPECT_EQ(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), 5) << "three empty lines, the credit line, the empty last";

    // The text is the credit text, with the 73 blanks in the font of the
    // design and no more than needed fewer in a wider one.
    std::size_t gap = help::kDateGap;
    while (gap > 0 && text != help::CreditText(gap)) --gap;
    ASSERT_GT(gap, 0u) << text;

    const HDC dc = GetDC(memo);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE];
    GetTextFaceW(dc, LF_FACESIZE, face);
    SIZE blank{}, lastDigit{};
    GetTextExtentPoint32W(dc, L" ", 1, &blank);
    GetTextExtentPoint32W(dc, L"5", 1, &lastDigit);
    SelectObject(dc, previous);
    ReleaseDC(memo, dc);
    if (std::wstring(face) == L"MS Sans Serif") {
        EXPECT_EQ(gap, help::kDateGap);
    }

    RECT format{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const auto last = static_cast<WPARAM>(text.size() - 3);  // the date's last digit, before CR LF
    const LRESULT at = SendMessageW(memo, EM_POSFROMCHAR, last, 0);
    const int dateEnd = static_cast<short>(LOWORD(at)) + lastDigit.cx;
    const LRESULT lineStart = SendMessageW(memo, EM_POSFROMCHAR, 6, 0);  // after three CR LF
    EXPECT_EQ(HIWORD(at), HIWORD(lineStart)) << "on the fourth line";
    EXPECT_GT(HIWORD(lineStart), 0);
    EXPECT_LE(dateEnd, format.right);
    EXPECT_LT(format.right - dateEnd, 3 * blank.cx) << face << ": the date at the right end";
}

TEST_F(HelpWindowTest, EachControlPaintsInItsColoursAndFont) {
    const struct {
        int id;
        COLORREF background, text;
        const wchar_t* face;
        int height;
        bool bold, underline;
    } rows[] = {
        {ID_HelpText, kTeal, kYellow, L"MS Sans Serif", 13, false, false},
        {ID_Credits, kTeal, kYellow, L"MS Sans Serif", 13, false, false},
        {ID_ProgramName, kTeal, kAqua, L"Times New Roman", 20, true, false},
        {ID_MailLink, kTeal, kLime, L"MS Sans Serif", 13, false, true},
        {ID_SiteLink, kTeal, kLime, L"MS Sans Serif", 13, false, true},
    };
    const HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& row : rows) {
        const HWND control = Child(row.id);
        // A read-only edit asks for its colours as a static control does.
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(helpForm->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
        ASSERT_TRUE(brush) << row.id;
        LOGBRUSH fill{};
        GetObjectW(brush, sizeof fill, &fill);
        EXPECT_EQ(fill.lbColor, row.background) << row.id;
        EXPECT_EQ(GetBkColor(dc), row.background) << row.id;
        EXPECT_EQ(GetTextColor(dc), row.text) << row.id;

        LOGFONTW font{};
        const auto given = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        GetObjectW(given, sizeof font, &font);
        EXPECT_TRUE(wintest::NamesTheDesignedFace(given, row.face)) << row.id;
        EXPECT_EQ(font.lfHeight, -row.height) << row.id;
        EXPECT_EQ(font.lfWeight, row.bold ? FW_BOLD : FW_NORMAL) << row.id;
        EXPECT_EQ(font.lfUnderline != 0, row.underline) << row.id;
        EXPECT_EQ(font.lfCharSet, RUSSIAN_CHARSET) << row.id;
    }
    DeleteDC(dc);
}

TEST_F(HelpWindowTest, HeaderLiesOverTheTopOfTheHelpText) {
    // From the top of the stack down, which is the order in which screen
    // readers meet the children: the name, the links, the credit line, the help text.
    const int stack[] = {ID_ProgramName, ID_SiteLink, ID_MailLink, ID_Credits, ID_HelpText};
    EXPECT_EQ(GetWindow(helpForm->Handle(), GW_CHILD), Child(stack[0]));
    for (std::size_t i = 0; i + 1 < std::size(stack); ++i)
        EXPECT_EQ(GetWindow(Child(stack[i]), GW_HWNDNEXT), Child(stack[i + 1])) << stack[i];
    // Each child clips the siblings above it, so the help text never paints over the header.
    for (int id : stack) EXPECT_TRUE(GetWindowLongW(Child(id), GWL_STYLE) & WS_CLIPSIBLINGS) << id;

    // The mouse meets the topmost control at a point.
    const struct {
        POINT at;
        int id;
    } hits[] = {{{40, 20}, ID_Credits},   {{100, 40}, ID_SiteLink}, {{100, 59}, ID_MailLink},
                {{80, 15}, ID_ProgramName}, {{200, 200}, ID_HelpText}, {{380, 20}, ID_HelpText}};
    for (const auto& hit : hits)
        EXPECT_EQ(ChildWindowFromPointEx(helpForm->Handle(), hit.at, CWP_SKIPINVISIBLE), Child(hit.id))
            << hit.at.x << "," << hit.at.y;
}

TEST_F(HelpWindowTest, ScreenReadersReadTheNameFirstAndTheHelpTextLast) {
    // The window's client object as the system describes it, with its
    // children in the order that object navigation and AccessibleChildren give.
    constexpr IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    IAccessible* client = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(helpForm->Handle(), static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                         reinterpret_cast<void**>(&client)),
              S_OK);
    long count = 0;
    ASSERT_EQ(client->get_accChildCount(&count), S_OK);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    ASSERT_TRUE(SUCCEEDED(AccessibleChildren(client, 0, count, children.data(), &got)));
    std::vector<int> read;
    for (long i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        HWND window = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal) {
            IAccessible* object = nullptr;
            if (SUCCEEDED(child.pdispVal->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&object)))) {
                WindowFromAccessibleObject(object, &window);
                object->Release();
            }
        }
        read.push_back(window ? GetDlgCtrlID(window) : -1);
        VariantClear(&child);
    }
    client->Release();
    const std::vector<int> expected = {ID_ProgramName, ID_SiteLink, ID_MailLink, ID_Credits, ID_HelpText};
    EXPECT_EQ(read, expected);
}

TEST_F(HelpWindowTest, LinksHandTheirTargetsToTheShell) {
    const struct {
        int id;
        std::string target;
    } links[] = {
        {ID_SiteLink, "http://www.vantrel-soft.example"},
        {ID_MailLink, "mailto:author@vantrel-soft.example?subject=Vantrel  ver 1.1"},
    };
    ShowHelp();
    for (const auto& link : links) {
        shellCalls.clear();
        Click(link.id);
        ASSERT_EQ(shellCalls.size(), 1u) << link.id;
        EXPECT_EQ(shellCalls[0].owner, helpForm->Handle()) << link.id;
        EXPECT_EQ(shellCalls[0].target, link.target) << link.id;
    }
    // The label keeps the address in its own letter case.
    EXPECT_NE(help::LowerLatin(help::kAuthorSite.view()), help::kAuthorSite.view());
    EXPECT_EQ(win::Window(Child(ID_SiteLink)).Text(), help::kAuthorSite.view());
}

TEST_F(HelpWindowTest, ClickOnTheProgramNameDoesNothing) {
    ShowHelp();
    const HWND memo = Child(ID_HelpText);
    SendMessageW(memo, EM_SETSEL, 7, 7);
    Click(ID_ProgramName);
    EXPECT_TRUE(shellCalls.empty());
    EXPECT_EQ(GetFocus(), memo);
    DWORD start = 0, end = 0;
    SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 7u) << "the click did not go through to the help text";
    EXPECT_EQ(end, 7u);
    EXPECT_TRUE(IsWindowVisible(helpForm->Handle()));
}

TEST_F(HelpWindowTest, LinksCarryTwoLineHints) {
    EXPECT_EQ(helpForm->Hint(helpForm->siteLink),
              Literal(u8"Посетить сайт автора:\r\n").str() + help::kAuthorSite.str());
    EXPECT_EQ(helpForm->Hint(helpForm->mailLink), Literal(u8"Написать автору:\r\n").str() + help::kAuthorMail.str());
    EXPECT_EQ(helpForm->Hint(helpForm->programName), "");
}

TEST_F(HelpWindowTest, PointerShapeOverEachControl) {
    const struct {
        int id;
        const wchar_t* pointer;
    } rows[] = {
        {ID_HelpText, IDC_IBEAM},   {ID_Credits, IDC_ARROW}, {ID_ProgramName, IDC_ARROW},
        {ID_MailLink, IDC_HAND},    {ID_SiteLink, IDC_HAND},
    };
    ShowHelp();
    for (const auto& row : rows) {
        SetCursor(nullptr);
        const HWND control = Child(row.id);
        SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, row.pointer)) << row.id;
    }
}

TEST_F(HelpWindowTest, ShowingPutsTheFocusInTheHelpTextAndTabKeepsItThere) {
    ShowHelp();
    EXPECT_TRUE(IsWindowVisible(helpForm->Handle()));
    EXPECT_EQ(GetForegroundWindow(), helpForm->Handle());
    EXPECT_EQ(GetFocus(), Child(ID_HelpText));
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), Child(ID_HelpText));
    EXPECT_EQ(win::Window(Child(ID_HelpText)).Text(), help::kHelpText.view()) << "no tab character";
}

TEST_F(HelpWindowTest, EnteringTheCreditMemoMovesTheFocusOnToTheHelpText) {
    ShowHelp();
    SetFocus(Child(ID_Credits));
    Pump();
    EXPECT_EQ(GetFocus(), Child(ID_HelpText));
    Click(ID_Credits);
    EXPECT_EQ(GetFocus(), Child(ID_HelpText));
    ReleaseCapture();
}

TEST_F(HelpWindowTest, EscapeAndTheCloseButtonHideTheWindowWithoutDestroyingIt) {
    for (const bool byEscape : {true, false}) {
        ShowHelp();
        ASSERT_TRUE(IsWindowVisible(helpForm->Handle())) << byEscape;
        if (byEscape) {
            PressKey(VK_ESCAPE);
        } else {
            SendMessageW(helpForm->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);  // the title bar's close button
            Pump();
        }
        EXPECT_FALSE(IsWindowVisible(helpForm->Handle())) << byEscape;
        EXPECT_TRUE(IsWindow(helpForm->Handle())) << byEscape;
        EXPECT_TRUE(IsWindowVisible(mainForm->Handle())) << byEscape;
    }
    // Any other key is left to the help text.
    ShowHelp();
    for (WORD key : {WORD{VK_RETURN}, WORD{'A'}, WORD{VK_SPACE}, WORD{VK_DOWN}}) {
        PressKey(key);
        EXPECT_TRUE(IsWindowVisible(helpForm->Handle())) << key;
    }
}

// What a script run inside a message box's own loop saw.
struct ModalScript {
    HelpWindow* help = nullptr;
    HWND main = nullptr;
    std::vector<HWND> targets;  // where Escape is sent, one after another
    std::size_t next = 0;
    bool escapeSent = false;
    HWND box = nullptr;
    std::vector<bool> hiddenAfterEscape;
    std::vector<HWND> activeAfterEscape;
    bool boxOpenAtTheEnd = false;
    HWND boxOwnerAtTheEnd = nullptr;
    bool mainEnabledAtTheEnd = true;
    int ticks = 0;
};
ModalScript* script = nullptr;

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
    wchar_t windowClass[16];
    GetClassNameW(window, windowClass, 16);
    if (std::wstring(windowClass) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// A timer's tick, dispatched by the message box's loop: each tick takes one
// step once the last one has been handled. A posted message is always taken
// from the queue before the next tick, so a key sent at one tick has been
// through the box's loop at the next.
void CALLBACK ModalScriptStep(HWND, UINT, UINT_PTR timer, DWORD) {
    ModalScript& s = *script;
    if (!s.box) EnumThreadWindows(GetCurrentThreadId(), &FindMessageBox, reinterpret_cast<LPARAM>(&s.box));
    if (s.box && s.escapeSent) {
        s.hiddenAfterEscape.push_back(!IsWindowVisible(s.help->Handle()));
        s.activeAfterEscape.push_back(GetActiveWindow());
        s.escapeSent = false;
        ++s.next;
    }
    // The box keeps the loop running until the script closes it; should the
    // box never show, the script gives up rather than hang the tests.
    const bool givingUp = ++s.ticks > 2000;
    if (s.box && s.next < s.targets.size() && !givingUp) {
        // The user turns to the help window, which the box leaves enabled.
        s.help->ShowInFront();
        PostMessageW(s.targets[s.next], WM_KEYDOWN, VK_ESCAPE, 1);
        s.escapeSent = true;
        return;
    }
    if (!s.box && !givingUp) return;
    KillTimer(nullptr, timer);
    if (s.box) {
        s.boxOpenAtTheEnd = IsWindow(s.box) && IsWindowVisible(s.box);
        s.boxOwnerAtTheEnd = GetWindow(s.box, GW_OWNER);
        s.mainEnabledAtTheEnd = IsWindowEnabled(s.main);
        PostMessageW(s.box, WM_COMMAND, IDOK, 0);
    }
}

TEST_F(HelpWindowTest, EscapeHidesTheWindowWhileAMessageBoxOfTheMainWindowIsOpen) {
    ModalScript s;
    s.help = helpForm;
    s.main = mainForm->Handle();
    // Whichever of its controls has the focus, or the window itself.
    s.targets = {Child(ID_HelpText), Child(ID_Credits), Child(ID_MailLink), helpForm->Handle()};
    script = &s;
    SetForegroundWindow(mainForm->Handle());
    Pump();
    ASSERT_EQ(GetActiveWindow(), mainForm->Handle());
    SetTimer(nullptr, 0, 10, &ModalScriptStep);
    win::App().ShowMessage("box", MB_OK);  // returns once the script has closed the box
    script = nullptr;

    ASSERT_TRUE(s.box) << "the message box showed";
    ASSERT_EQ(s.hiddenAfterEscape.size(), s.targets.size());
    for (std::size_t i = 0; i < s.targets.size(); ++i) {
        EXPECT_TRUE(s.hiddenAfterEscape[i]) << "target " << i;
        EXPECT_EQ(s.activeAfterEscape[i], s.box) << "target " << i << ": the keys go to the box again";
    }
    EXPECT_TRUE(s.boxOpenAtTheEnd) << "the box stays open";
    EXPECT_EQ(s.boxOwnerAtTheEnd, mainForm->Handle()) << "with the main window";
    EXPECT_FALSE(s.mainEnabledAtTheEnd) << "which it keeps disabled";
    EXPECT_FALSE(IsWindow(s.box));
}

TEST_F(HelpWindowTest, FirstShowingCentresAndLaterShowingsKeepPlaceAndScrollPosition) {
    ShowHelp();
    RECT frame;
    GetWindowRect(helpForm->Handle(), &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    EXPECT_EQ(frame.left, std::max(0, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2));
    EXPECT_EQ(frame.top, std::max(0, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2));

    // The user moves it and scrolls the text, then hides it.
    SetWindowPos(helpForm->Handle(), nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const HWND memo = Child(ID_HelpText);
    SendMessageW(memo, EM_LINESCROLL, 0, 9);
    const LRESULT firstLine = SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
    ASSERT_GT(firstLine, 0);
    PressKey(VK_ESCAPE);
    ASSERT_FALSE(IsWindowVisible(helpForm->Handle()));

    ShowHelp();
    GetWindowRect(helpForm->Handle(), &frame);
    EXPECT_EQ(frame.left, 37);
    EXPECT_EQ(frame.top, 41);
    EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), firstLine);
    EXPECT_EQ(GetFocus(), memo);
}

TEST_F(HelpWindowTest, ShowingTwiceLeavesOneWindowInFront) {
    mainForm->helpButton.Click();
    Pump();
    mainForm->helpButton.Click();
    Pump();
    EXPECT_TRUE(IsWindowVisible(helpForm->Handle()));
    EXPECT_EQ(GetForegroundWindow(), helpForm->Handle());
    int shown = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountShownHelpWindows, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(shown, 1);
}

}  // namespace
