// Under a high-contrast scheme the text boxes of the main window and the whole
// help window paint in the scheme's colours instead of the grey, teal, yellow,
// aqua and lime the program chose; the buttons' captions do the same (tested
// with the styled buttons). Wine cannot turn a scheme on: the answer to
// SPI_GETHIGHCONTRAST comes from the test, and Windows' notice of a change
// comes as Windows sends it.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <set>
#include <vector>

#include "tests/win/Picture.h"
#include "tests/win/ProgramWindows.h"
#include "ui/ResourceIds.h"
#include "win/HighContrast.h"

namespace {

using wintest::Pump;

constexpr COLORREF kGrey = RGB(224, 224, 224);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kAqua = RGB(0, 255, 255);
constexpr COLORREF kLime = RGB(0, 255, 0);

// What a control is painted with, as its parent answers the control's own
// WM_CTLCOLOR* question: the brush that fills it and the colours put into the
// device context.
struct Colours {
    COLORREF fill, back, text;
    bool operator==(const Colours&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Colours& c) {
    return out << std::hex << "fill " << c.fill << " back " << c.back << " text " << c.text << std::dec;
}

// The question a control asks: a read-only or disabled edit asks as a static
// control does; the output area asks as an edit does.
UINT QuestionOf(HWND control) {
    wchar_t name[32] = {};
    GetClassNameW(control, name, 32);
    if (lstrcmpiW(name, L"Static") == 0) return WM_CTLCOLORSTATIC;
    if (lstrcmpiW(name, L"Edit") == 0 &&
        ((GetWindowLongW(control, GWL_STYLE) & ES_READONLY) || !IsWindowEnabled(control)))
        return WM_CTLCOLORSTATIC;
    return WM_CTLCOLOREDIT;
}

// The parent's answer, or with `system` the answer the system gives by default.
Colours AnswerFor(HWND control, bool system) {
    const HWND parent = GetParent(control);
    const UINT question = QuestionOf(control);
    const HDC dc = CreateCompatibleDC(nullptr);
    const auto wParam = reinterpret_cast<WPARAM>(dc);
    const auto lParam = reinterpret_cast<LPARAM>(control);
    const auto brush = reinterpret_cast<HBRUSH>(system ? DefWindowProcW(parent, question, wParam, lParam)
                                                       : SendMessageW(parent, question, wParam, lParam));
    LOGBRUSH fill{};
    GetObjectW(brush, sizeof fill, &fill);
    const Colours colours{fill.lbColor, GetBkColor(dc), GetTextColor(dc)};
    DeleteDC(dc);
    return colours;
}

// How many pixels of a colour a window paints in its client area.
int PaintedPixels(HWND window, COLORREF color) { return wintest::Printed(window, RGB(255, 0, 255)).Count(color); }

class HighContrastTest : public wintest::ProgramWindowsTest {
protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        system_ = win::HighContrastQuery();
        win::HighContrastQuery() = [this] { return on_; };
    }
    void TearDown() override {
        win::HighContrastQuery() = system_;
        win::RereadHighContrast();
        ProgramWindowsTest::TearDown();
    }
    // Turns the scheme on or off as Windows tells the windows of it.
    void Scheme(bool on) {
        on_ = on;
        for (win::Form* form : {static_cast<win::Form*>(mainForm), static_cast<win::Form*>(helpForm)})
            SendMessageW(form->Handle(), WM_SYSCOLORCHANGE, 0, 0);
        Pump();
    }
    HWND Control(bool help, int id, bool inner) const {
        const HWND control = GetDlgItem((help ? static_cast<win::Form*>(helpForm) : mainForm)->Handle(), id);
        return inner ? GetDlgItem(control, ID_SpinField_Edit) : control;
    }

private:
    std::function<bool()> system_;
    bool on_ = false;
};

TEST_F(HighContrastTest, TextBoxesAndTheHelpWindowTakeTheSchemesColours) {
    const struct {
        bool help;
        int id;
        bool inner;  // the text box inside a count field
        COLORREF background, text;
    } rows[] = {
        {false, ID_OutputArea, false, kGrey, kBlack},   {false, ID_OtherField, false, kGrey, kBlack},
        {false, ID_LengthField, true, kGrey, kBlack},   {false, ID_CountField, true, kGrey, kBlack},
        {true, ID_HelpText, false, kTeal, kYellow},     {true, ID_Credits, false, kTeal, kYellow},
        {true, ID_ProgramName, false, kTeal, kAqua},    {true, ID_SiteLink, false, kTeal, kLime},
        {true, ID_MailLink, false, kTeal, kLime},
    };
    const HWND output = Control(false, ID_OutputArea, false);
    for (bool on : {false, true, false}) {
        Scheme(on);
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << row.id << (row.inner ? " inner edit" : "")
                                            << (on ? " high contrast" : " normal"));
            const HWND control = Control(row.help, row.id, row.inner);
            ASSERT_TRUE(control);
            const Colours system = AnswerFor(control, true);
            ASSERT_NE(system.fill, row.background);
            const Colours shown = AnswerFor(control, false);
            if (on)
                EXPECT_EQ(shown, system);
            else
                EXPECT_EQ(shown, (Colours{row.background, row.background, row.text}));
        }
        // The output area paints itself with the answer it gets.
        if (on)
            EXPECT_EQ(PaintedPixels(output, kGrey), 0);
        else
            EXPECT_GT(PaintedPixels(output, kGrey), 1000);
    }
}

// Windows sends WM_SYSCOLORCHANGE to top-level windows only; a control of the
// system's hears of new colours only when its parent passes the message on,
// the text box inside a count field included.
std::set<HWND>* heardColourChange = nullptr;

LRESULT CALLBACK RecordColourChange(int code, WPARAM wParam, LPARAM lParam) {
    const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call.message == WM_SYSCOLORCHANGE && heardColourChange)
        heardColourChange->insert(call.hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK AddWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::set<HWND>*>(windows)->insert(window);
    return TRUE;
}

TEST_F(HighContrastTest, EveryControlHearsOfNewColours) {
    std::set<HWND> heard, children;
    for (win::Form* form : {static_cast<win::Form*>(mainForm), static_cast<win::Form*>(helpForm)})
        EnumChildWindows(form->Handle(), AddWindow, reinterpret_cast<LPARAM>(&children));
    ASSERT_TRUE(children.count(Control(false, ID_LengthField, true)));
    heardColourChange = &heard;
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordColourChange, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    Scheme(true);
    UnhookWindowsHookEx(hook);
    heardColourChange = nullptr;
    for (HWND child : children) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        EXPECT_TRUE(heard.count(child)) << "not told: control " << GetDlgCtrlID(child) << " of class " << name;
    }
}

}  // namespace
