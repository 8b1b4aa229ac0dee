// The main window's three buttons as they appear on the screen: navy, bold
// captions, with the default frame, focus rectangle, pressed and disabled
// looks of a push button kept; under a high-contrast scheme the captions take
// the scheme's button-text colour.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/win/Picture.h"
#include "tests/win/ProgramWindows.h"
#include "ui/ResourceIds.h"
#include "win/HighContrast.h"

namespace {

using wintest::Pump;

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);

using wintest::Picture;

// What a button shows on the screen.
Picture Capture(HWND window) { return wintest::Shown(window); }

class ButtonCaptionTest : public wintest::ProgramWindowsTest {
protected:
    void SetUp() override {
        InitCommonControls();  // as the program starts
        ProgramWindowsTest::SetUp();
    }
    HWND Button(int id) const { return GetDlgItem(mainForm->Handle(), id); }
};

// Inside the frame (4 pixels in) only the caption differs from the face.
constexpr int kInsideFrame = 4;

TEST_F(ButtonCaptionTest, CaptionsAreNavyInEveryStateButDisabled) {
    const struct {
        int id;
        bool pressed, disabled;
    } cases[] = {
        {ID_GenerateButton, false, false}, {ID_HelpButton, false, false}, {ID_CloseButton, false, false},
        {ID_GenerateButton, true, false},  {ID_HelpButton, true, false},  {ID_CloseButton, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.pressed ? " pressed" : "") << (c.disabled ? " disabled" : ""));
        const HWND button = Button(c.id);
        if (c.pressed) SendMessageW(button, BM_SETSTATE, TRUE, 0);
        if (c.disabled) EnableWindow(button, FALSE);
        Pump();
        const Picture picture = Capture(button);
        SendMessageW(button, BM_SETSTATE, FALSE, 0);
        EnableWindow(button, TRUE);
        Pump();

        EXPECT_EQ(picture.Count(kBlack, kInsideFrame), 0) << "no black caption";
        if (c.disabled)
            EXPECT_EQ(picture.Count(kNavy, 0), 0) << "a disabled caption is greyed";
        else
            EXPECT_GT(picture.Count(kNavy, kInsideFrame), 40) << "a navy caption";
    }
}

TEST_F(ButtonCaptionTest, PressedDefaultAndFocusedButtonsLookDifferent) {
    const HWND help = Button(ID_HelpButton);
    const Picture plain = Capture(help);

    const struct {
        const char* look;
        void (*set)(HWND button, MainWindow& form, bool on);
    } looks[] = {
        {"pressed", [](HWND button, MainWindow&, bool on) { SendMessageW(button, BM_SETSTATE, on, 0); }},
        {"default", [](HWND, MainWindow& form, bool on) { form.helpButton.ShowAsDefault(on); }},
        {"focused", [](HWND, MainWindow& form, bool on) { form.FocusControl(on ? static_cast<win::Control&>(form.helpButton) : form.digitsBox); }},
    };
    for (const auto& look : looks) {
        look.set(help, *mainForm, true);
        Pump();
        const Picture changed = Capture(help);
        look.set(help, *mainForm, false);
        Pump();
        EXPECT_FALSE(changed == plain) << look.look;
        EXPECT_GT(changed.Count(kNavy, kInsideFrame), 40) << look.look;
        EXPECT_TRUE(Capture(help) == plain) << look.look << " and back";
    }
}

TEST_F(ButtonCaptionTest, UnderAHighContrastSchemeCaptionsTakeTheButtonTextColour) {
    // Wine cannot turn a scheme on: the answer to SPI_GETHIGHCONTRAST comes
    // from the test, and Windows' notices of a change come as Windows sends them.
    const std::function<bool()> system = win::HighContrastQuery();
    bool on = true;
    win::HighContrastQuery() = [&on] { return on; };
    const COLORREF buttonText = GetSysColor(COLOR_BTNTEXT);
    ASSERT_NE(buttonText, kNavy);
    const struct {
        bool on;
        UINT notice;
        WPARAM what;
    } steps[] = {
        {true, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST},
        {false, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST},
        {true, WM_SYSCOLORCHANGE, 0},
        {false, WM_SYSCOLORCHANGE, 0},
    };
    for (const auto& step : steps) {
        on = step.on;
        SendMessageW(mainForm->Handle(), step.notice, step.what, 0);
        Pump();
        for (int id : {ID_GenerateButton, ID_HelpButton, ID_CloseButton}) {
            SCOPED_TRACE(testing::Message() << id << (step.on ? " high contrast" : " normal") << " " << step.notice);
            const Picture picture = Capture(Button(id));
            if (step.on) {
                EXPECT_EQ(picture.Count(kNavy, 0), 0);
                EXPECT_GT(picture.Count(buttonText, kInsideFrame), 40);
            } else {
                EXPECT_GT(picture.Count(kNavy, kInsideFrame), 40);
            }
        }
    }
    win::HighContrastQuery() = system;
    win::RereadHighContrast();
}

TEST_F(ButtonCaptionTest, CaptionsAreBold) {
    for (int id : {ID_GenerateButton, ID_HelpButton, ID_CloseButton}) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Button(id), WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_EQ(font.lfWeight, FW_BOLD) << id;
        EXPECT_EQ(font.lfHeight, -13) << id;
    }
}

}  // namespace
