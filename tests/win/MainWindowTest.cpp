// The main window built in this process: its layout, its first state, its
// keyboard rules and Generate as the user sees it in the output area.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/Cp1251.h"
#include "common/Overloaded.h"
#include "generator/GeneratePasswords.h"
#include "generator/OptionSet.h"
#include "generator/RandomSource.h"
#include "tests/unit/OptionSetPrinting.h"
#include "tests/unit/ScriptedBytes.h"
#include "tests/win/ProgramWindows.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "ui/ResourceIds.h"
#include "ui/Title.h"
#include "win/Application.h"
#include "win/Text.h"

namespace {

using wintest::HoldKeys;
using wintest::Pump;

using cp1251::Literal;

class MainWindowTest : public wintest::ProgramWindowsTest {
protected:
    HWND Child(int id) const { return GetDlgItem(mainForm->Handle(), id); }

    void PressKey(WORD key) { wintest::PressKey(*mainForm, key); }

    int FocusedId() const {
        const HWND focus = GetFocus();
        if (!focus) return 0;
        const HWND parent = GetParent(focus);
        return parent == mainForm->Handle() ? GetDlgCtrlID(focus) : GetDlgCtrlID(parent);
    }

    std::string MemoText() const { return win::Window(Child(ID_OutputArea)).Text(); }

};

TEST_F(MainWindowTest, LayoutMatchesTheDesign) {
    const struct {
        int id;
        const wchar_t* windowClass;
        RECT bounds;  // client area of the window, 96 dots per inch
        std::string text;
    } rows[] = {
        {ID_OutputArea, L"", {16, 216, 376, 382}, ""},
        {ID_SaveGroup, L"Button", {16, 170, 376, 202}, ""},
        {ID_SaveBox, L"Button", {28, 180, 308, 197}, Literal(u8"Сохранять настройки при выходе из программы").str()},
        {ID_CloseButton, L"Button", {268, 392, 376, 417}, Literal(u8"Закрыть").str()},
        {ID_CharactersGroup, L"Button", {16, 16, 376, 177}, Literal(u8"Символы пароля").str()},
        {ID_OtherField, L"Edit", {28, 148, 360, 168}, Literal(u8"@#$%&№()[]{}=+-*/|\\`~\"'^!?.,:;_").str()},
        {ID_CountsGroup, L"Button", {210, 16, 376, 129}, Literal(u8"Количество").str()},
        {ID_LengthLabel, L"Static", {222, 38, 290, 78}, Literal(u8"количество \r\nсимволов \r\nв пароле").str()},
        {ID_CountLabel, L"Static", {222, 86, 290, 114}, Literal(u8"количество \r\nпаролей").str()},
        {ID_DigitsBox, L"Button", {28, 32, 205, 49}, Literal(u8"цифры  ( 0 - 9 )").str()},
        {ID_LatinSmallBox, L"Button", {28, 48, 205, 65}, Literal(u8"лат строчные буквы  ( a - z )").str()},
        {ID_LatinCapitalBox, L"Button", {28, 64, 205, 81}, Literal(u8"лат прописные буквы  ( A - Z )").str()},
        {ID_RussianSmallBox, L"Button", {28, 80, 205, 97}, Literal(u8"рус строчные буквы  ( а - я )").str()},
        {ID_RussianCapitalBox, L"Button", {28, 96, 205, 113}, Literal(u8"рус прописные буквы  ( А - Я )").str()},
        {ID_NoRepeatsBox, L"Button", {28, 112, 205, 129}, Literal(u8"исключить повторы символов").str()},
        {ID_OtherBox, L"Button", {28, 128, 205, 145}, Literal(u8"другие символы:").str()},
        {ID_CountField, L"", {305, 91, 361, 111}, ""},
        {ID_HelpButton, L"Button", {152, 392, 260, 417}, Literal(u8"Помощь").str()},
        {ID_GenerateButton, L"Button", {16, 392, 144, 417}, Literal(u8"Генерировать").str()},
        {ID_LengthField, L"", {305, 50, 361, 70}, ""},
    };
    HWND previous = nullptr;
    for (const auto& row : rows) {
        const HWND control = Child(row.id);
        ASSERT_TRUE(control) << row.id;
        RECT bounds;
        GetWindowRect(control, &bounds);
        MapWindowPoints(nullptr, mainForm->Handle(), reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, row.bounds.left) << row.id;
        EXPECT_EQ(bounds.top, row.bounds.top) << row.id;
        EXPECT_EQ(bounds.right, row.bounds.right) << row.id;
        EXPECT_EQ(bounds.bottom, row.bounds.bottom) << row.id;
        if (*row.windowClass) {
            wchar_t windowClass[32];
            GetClassNameW(control, windowClass, 32);
            EXPECT_STREQ(windowClass, row.windowClass) << row.id;
            EXPECT_EQ(win::Window(control).Text(), row.text) << row.id;
        }
        // Created later, lying above: the next sibling up is the one created before.
        if (previous) {
            EXPECT_EQ(GetWindow(control, GW_HWNDNEXT), previous) << row.id;
        }
        previous = control;
    }
    RECT client;
    GetClientRect(mainForm->Handle(), &client);
    EXPECT_EQ(client.right, 392);
    EXPECT_EQ(client.bottom, 425);
    EXPECT_EQ(mainForm->Text(), "Vantrel  ver 1.1");
    const LONG style = GetWindowLongW(mainForm->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_THICKFRAME));
}

TEST_F(MainWindowTest, StartsInItsFirstState) {
    const struct {
        int id;
        bool checked;
    } boxes[] = {{ID_DigitsBox, true},   {ID_LatinSmallBox, true},   {ID_LatinCapitalBox, false}, {ID_RussianSmallBox, false},
                 {ID_RussianCapitalBox, false}, {ID_NoRepeatsBox, false}, {ID_OtherBox, false},  {ID_SaveBox, false}};
    for (const auto& box : boxes)
        EXPECT_EQ(SendMessageW(Child(box.id), BM_GETCHECK, 0, 0) == BST_CHECKED, box.checked) << box.id;
    EXPECT_FALSE(IsWindowEnabled(Child(ID_OtherField)));
    EXPECT_EQ(mainForm->lengthField.Value(), 5);
    EXPECT_EQ(mainForm->countField.Value(), 10);
    EXPECT_EQ(MemoText(), "");
    EXPECT_EQ(FocusedId(), ID_DigitsBox);
    EXPECT_TRUE(GetWindowLongW(Child(ID_GenerateButton), GWL_STYLE) & BS_DEFPUSHBUTTON);
}

TEST_F(MainWindowTest, OtherCharactersBoxEnablesTheFieldAndKeepsItsText) {
    const HWND other = Child(ID_OtherField);
    SendMessageW(Child(ID_OtherBox), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(other));
    win::Window(other).SetText("xyz");
    SendMessageW(Child(ID_OtherBox), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(other));
    EXPECT_EQ(win::Window(other).Text(), "xyz");
    // Set by the program (settings), the box runs the same handler only on a change.
    mainForm->otherBox.SetChecked(true);
    EXPECT_TRUE(IsWindowEnabled(other));
    mainForm->otherBox.SetChecked(true);
    EXPECT_TRUE(IsWindowEnabled(other));
}

// The stored choices reach the window as a value: each option shows in its
// own control, the one the user knows it by, and reads back from it.
TEST_F(MainWindowTest, ShownChoicesReadBackOptionByOption) {
    const std::string layoutOther = mainForm->otherField.Text();
    std::vector<TOptionSet> choices;
    ForEachOption(Overloaded{
        [&](const TBoxOption& option) {  // each box alone ticked
            TOptionSet alone;
            ForEachOption(Overloaded{[&](const TBoxOption& box) { alone.*box.field = false; }, [](const auto&) {}});
            alone.*option.field = true;
            alone.Other = "xyz";
            choices.push_back(alone);
        },
        [&](const TCountOption& option) {
            TOptionSet count;
            count.*option.field = 777;
            choices.push_back(count);
        },
        [](const TTextOption&) {},
    });
    // The controls as the user sees them, found by their ids.
    const struct {
        bool TOptionSet::*option;
        int id;
    } boxes[] = {{&TOptionSet::CB_N, ID_DigitsBox},       {&TOptionSet::CB_LS, ID_LatinSmallBox}, {&TOptionSet::CB_LB, ID_LatinCapitalBox},
                 {&TOptionSet::CB_RS, ID_RussianSmallBox},     {&TOptionSet::CB_RB, ID_RussianCapitalBox}, {&TOptionSet::CB_Iskl, ID_NoRepeatsBox},
                 {&TOptionSet::CB_O, ID_OtherBox},       {&TOptionSet::CB_S, ID_SaveBox}};
    const struct {
        std::int32_t TOptionSet::*option;
        int id;
    } counts[] = {{&TOptionSet::KSimv, ID_LengthField}, {&TOptionSet::KStrok, ID_CountField}};
    for (const TOptionSet& shown : choices) {
        mainForm->ShowOptions(shown);
        for (const auto& box : boxes)
            EXPECT_EQ(SendMessageW(Child(box.id), BM_GETCHECK, 0, 0) == BST_CHECKED, shown.*box.option) << box.id;
        for (const auto& count : counts)
            EXPECT_EQ(win::Window(GetDlgItem(Child(count.id), ID_SpinField_Edit)).Text(),
                      std::to_string(shown.*count.option))
                << count.id;
        TOptionSet expected = shown;
        if (!shown.CB_O) expected.Other = layoutOther;  // not in use: the field keeps its text
        EXPECT_EQ(mainForm->ReadOptions(), expected);
        EXPECT_EQ(IsWindowEnabled(Child(ID_OtherField)) != FALSE, shown.CB_O);
        mainForm->ShowOptions(TOptionSet());  // back to the first state for the next
        mainForm->otherField.SetText(layoutOther);
    }
}

TEST_F(MainWindowTest, ShownCountsComeIntoRangeAndTypedOnesReadAsTyped) {
    TOptionSet stored;
    stored.KSimv = 5000;
    stored.KStrok = 0;
    mainForm->ShowOptions(stored);
    EXPECT_EQ(mainForm->ReadOptions().KSimv, 1024);
    EXPECT_EQ(mainForm->ReadOptions().KStrok, 1);

    win::Window(GetDlgItem(Child(ID_LengthField), ID_SpinField_Edit)).SetText("2000");
    win::Window(GetDlgItem(Child(ID_CountField), ID_SpinField_Edit)).SetText("-5");
    EXPECT_EQ(mainForm->ReadOptions().KSimv, 2000);
    EXPECT_EQ(mainForm->ReadOptions().KStrok, -5);
}

TEST_F(MainWindowTest, OtherShowsOnlyWhileItsBoxIsTicked) {
    const std::string layoutOther = mainForm->otherField.Text();
    const struct {
        bool cbO;
        std::string other;
        std::string field;  // what the field holds after
    } steps[] = {
        {false, "zz", layoutOther},
        {true, "zz", "zz"},
        {true, "", ""},
        {false, "qq", ""},
    };
    for (const auto& step : steps) {
        TOptionSet options;
        options.CB_O = step.cbO;
        options.Other = step.other;
        mainForm->ShowOptions(options);
        EXPECT_EQ(mainForm->otherField.Text(), step.field) << step.cbO << " " << step.other;
        EXPECT_EQ(IsWindowEnabled(Child(ID_OtherField)) != FALSE, step.cbO);
    }
}

// A field shows a text only up to a NUL, and Windows' fields may show control
// characters as they like; a stored Other that the user does not edit is read
// back, and so saved, byte for byte, and an edited one as the field holds it.
TEST_F(MainWindowTest, AStoredOtherIsReadBackWholeUntilTheUserEditsIt) {
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"cr", "a\rb"},
        {"lf", "a\nb"},
        {"nul", std::string("a\0b", 3)},
        {"tab", "a\tb"},
        {"every_c0", std::string("x\0\1\2\3\4\5\6\7\b\t\n\v\f\r\x0E\x0F\x10\x1F\x7Fy", 22)},
    };
    for (const auto& c : cases) {
        TOptionSet options;
        options.CB_O = true;
        options.Other = c.stored;
        mainForm->ShowOptions(options);
        EXPECT_EQ(mainForm->ReadOptions().Other, c.stored) << c.name;
        EXPECT_EQ(mainForm->ReadOptions().Other, c.stored) << c.name << ", read twice";

        SendMessageW(Child(ID_OtherField), WM_CHAR, L'z', 1);
        const std::string edited = mainForm->otherField.Text();
        ASSERT_NE(edited.find('z'), std::string::npos) << c.name;
        EXPECT_EQ(mainForm->ReadOptions().Other, edited) << c.name;
    }
}

TEST_F(MainWindowTest, TabWalksTheFocusOrderBothWays) {
    const std::vector<int> withoutOther = {ID_DigitsBox,        ID_LatinSmallBox,        ID_LatinCapitalBox, ID_RussianSmallBox,   ID_RussianCapitalBox,
                                           ID_NoRepeatsBox,     ID_OtherBox,         ID_LengthField, ID_CountField,
                                           ID_SaveBox,        ID_OutputArea,        ID_GenerateButton, ID_HelpButton, ID_CloseButton};
    std::vector<int> withOther = withoutOther;
    withOther.insert(withOther.begin() + 7, ID_OtherField);

    for (bool otherOn : {false, true}) {
        mainForm->otherBox.SetChecked(otherOn);
        const auto& order = otherOn ? withOther : withoutOther;
        mainForm->FocusControl(mainForm->digitsBox);
        std::vector<int> forward, backward;
        for (std::size_t i = 0; i < order.size(); ++i) {
            forward.push_back(FocusedId());
            PressKey(VK_TAB);
        }
        EXPECT_EQ(FocusedId(), ID_DigitsBox) << "after the last comes the first";
        EXPECT_EQ(forward, order);

        HoldKeys({VK_SHIFT});
        for (std::size_t i = 0; i < order.size(); ++i) {
            PressKey(VK_TAB);
            backward.insert(backward.begin(), FocusedId());
        }
        HoldKeys({});
        EXPECT_EQ(backward, order);
    }
}

TEST_F(MainWindowTest, GenerateFillsTheOutputAreaAndLeavesTheCaretAtTheStart) {
    // The draws of the worked example: positions 17, 9, 12, 0, 25 and 16, 3,
    // 18, 29, 3 of the 36 digits and small Latin letters.
    ScriptedBytes workedExample = Drawing({{{17, 36}, {9, 36}, {12, 36}, {0, 36}, {25, 36}},
                                           {{16, 36}, {3, 36}, {18, 36}, {29, 36}, {3, 36}}});
    mainForm->randomBytes = &workedExample;
    mainForm->countField.SetValue(2);
    mainForm->FocusControl(mainForm->otherField);
    PressKey(VK_RETURN);

    EXPECT_EQ(MemoText(), "h9c0p\r\ng3it3");
    const HWND memo = Child(ID_OutputArea);
    EXPECT_EQ(GetFocus(), memo);
    DWORD start = 1, end = 1;
    SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// A message box of this thread, read and closed by a timer that the box's
// own loop dispatches.
struct ShownBox {
    std::string text, caption;
};
ShownBox* g_shownBox = nullptr;

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
    wchar_t windowClass[16];
    GetClassNameW(window, windowClass, 16);
    if (std::wstring(windowClass) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK ReadAndCloseMessageBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindMessageBox, reinterpret_cast<LPARAM>(&box));
    if (!box || !g_shownBox->caption.empty()) return;
    constexpr int kMessageTextId = 0xFFFF;  // the static that holds a message box's text
    g_shownBox->text = win::Window(GetDlgItem(box, kMessageTextId)).Text();
    g_shownBox->caption = win::Window(box).Text();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// When the system gives no random bytes, at once or half-way through the
// list, Generate shows why and leaves the output area, its selection and the
// focus as they were; the program goes on.
TEST_F(MainWindowTest, WithoutRandomBytesGenerateWarnsAndChangesNothing) {
    const struct {
        const char* name;
        int passwords, characters, failFromCall;
    } cases[] = {
        {"at the first block", 10, 5, 1},
        // 1024 x 1024 among 36 take 41 blocks and some.
        {"half-way through the list", 1024, 1024,
         static_cast<int>(1024 * 1024 * Log2Units(36) / kLog2UnitsPerBit / 8 / RandomSource::kBlockBytes / 2)},
    };
    TRandomBytes* const systemRandom = mainForm->randomBytes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mainForm->randomBytes = systemRandom;
        mainForm->lengthField.SetValue(c.characters);
        mainForm->countField.SetValue(c.passwords);
        mainForm->generateButton.Click();
        const std::string before = MemoText();
        ASSERT_EQ(std::count(before.begin(), before.end(), '\n'), c.passwords - 1);
        const HWND memo = Child(ID_OutputArea);
        SendMessageW(memo, EM_SETSEL, 3, 8);
        mainForm->FocusControl(mainForm->latinCapitalBox);
        Pump();

        ScriptedBytes failing;
        failing.failFromCall = c.failFromCall;
        mainForm->randomBytes = &failing;
        ShownBox shown;
        g_shownBox = &shown;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, &ReadAndCloseMessageBox);
        PressKey(VK_RETURN);  // returns once the timer has closed the box
        KillTimer(nullptr, timer);
        g_shownBox = nullptr;

        EXPECT_EQ(failing.calls, c.failFromCall);
        EXPECT_EQ(shown.text, kWarnNoRandomBytes.str());
        EXPECT_EQ(shown.caption, kTitle.str());
        EXPECT_EQ(MemoText(), before);
        DWORD start = 0, end = 0;
        SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(DWORD{3}, DWORD{8}));
        EXPECT_EQ(FocusedId(), ID_LatinCapitalBox);

        // And the next Generate with the system's bytes fills the area anew.
        mainForm->randomBytes = systemRandom;
        mainForm->generateButton.Click();
        EXPECT_NE(MemoText(), before);
        EXPECT_EQ(GetFocus(), memo);
    }
}

TEST_F(MainWindowTest, AFullOutputAreaHoldsEveryPasswordAndShowsTheFirstLine) {
    mainForm->lengthField.SetValue(1024);
    mainForm->countField.SetValue(1024);
    mainForm->generateButton.Click();
    const std::string text = MemoText();
    EXPECT_EQ(text.size(), 1024u * 1024u + 1023u * 2u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1023);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(SendMessageW(Child(ID_OutputArea), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(MainWindowTest, EnterPressesTheFocusedButtonOrGenerate) {
    // Enter on Help shows the help window and generates nothing.
    mainForm->FocusControl(mainForm->helpButton);
    PressKey(VK_RETURN);
    EXPECT_TRUE(IsWindowVisible(helpForm->Handle()));
    EXPECT_EQ(MemoText(), "");
    helpForm->Hide();

    // With Shift, Ctrl or Alt held no button is pressed, and the memo gets no line break.
    for (int modifier : {VK_SHIFT, VK_CONTROL}) {
        mainForm->FocusControl(mainForm->outputArea);
        HoldKeys({modifier});
        PressKey(VK_RETURN);
        HoldKeys({});
        EXPECT_EQ(MemoText(), "") << modifier;
    }

    // Enter on a check box generates.
    mainForm->FocusControl(mainForm->latinCapitalBox);
    PressKey(VK_RETURN);
    const std::string text = MemoText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
}

TEST(ErrorBox, AddsAFullStopOnlyAfterCharactersThatSortAfterIt) {
    const struct {
        std::string message, shown;
    } cases[] = {
        {"Unable to write to C:\\x\\Vantrel.ini", "Unable to write to C:\\x\\Vantrel.ini."},
        {"Done.", "Done."},
        {"Really?", "Really?."},  // "?" sorts after "."
        {"Stop!", "Stop!"},       // "!" sorts before "."
        {"-", "-"},
        {"", ""},
        {Literal(u8"Ошибка").str(), Literal(u8"Ошибка.").str()},  // cp1251 letters sort high
    };
    for (const auto& c : cases) EXPECT_EQ(win::ErrorBoxText(c.message), c.shown) << c.message;
}

}  // namespace
