// The application window and the two windows it owns, as the system reports
// them: owners, z-order, the main window's taskbar button, minimising and
// restoring. Wine draws no taskbar: the button is read from the windows'
// styles by the taskbar's rule.
#include <gtest/gtest.h>

#include <vector>

#include "tests/win/ProgramWindows.h"
#include "ui/Title.h"
#include "win/Application.h"
#include "win/Window.h"

namespace {

using wintest::Pump;

// True when `upper` lies above `lower` in the z-order of top-level windows.
bool Above(HWND upper, HWND lower) {
    for (HWND window = GetWindow(lower, GW_HWNDPREV); window; window = GetWindow(window, GW_HWNDPREV))
        if (window == upper) return true;
    return false;
}

BOOL CALLBACK CollectTaskbarWindow(HWND window, LPARAM found) {
    // The taskbar's rule: a visible window that is unowned and no tool
    // window, or one that asks for a button.
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    const bool button = (!GetWindow(window, GW_OWNER) && !(exStyle & WS_EX_TOOLWINDOW)) || (exStyle & WS_EX_APPWINDOW);
    if (IsWindowVisible(window) && button) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// The windows of this program that would have a taskbar button.
std::vector<HWND> TaskbarWindows() {
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), &CollectTaskbarWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

class ApplicationWindowTest : public wintest::ProgramWindowsTest {
protected:
    HWND App() const { return win::App().Handle(); }
    HWND Main() const { return mainForm->Handle(); }
    HWND Help() const { return helpForm->Handle(); }

    void ShowHelp() {
        mainForm->helpButton.Click();
        Pump();
    }
    // As a click on a window that lies behind the other: the system brings
    // it to the top (the windows it owns go above it) and activates it.
    void Activate(HWND window) {
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(window);
        Pump();
    }
};

TEST_F(ApplicationWindowTest, BothWindowsAreOwnedByTheApplicationWindowAlone) {
    EXPECT_EQ(win::Window(App()).Text(), kTitle.view());
    EXPECT_EQ(GetWindow(App(), GW_OWNER), nullptr);
    EXPECT_EQ(GetWindow(Main(), GW_OWNER), App());
    EXPECT_EQ(GetWindow(Help(), GW_OWNER), App());
    EXPECT_EQ(win::App().MainForm(), mainForm);

    // One taskbar button, the main window's; the application window is never seen.
    for (const bool helpShown : {false, true}) {
        if (helpShown) ShowHelp();
        EXPECT_EQ(TaskbarWindows(), std::vector<HWND>{Main()}) << helpShown;
        EXPECT_FALSE(IsWindowVisible(App()));
    }
    RECT frame;
    GetWindowRect(App(), &frame);
    EXPECT_TRUE(IsRectEmpty(&frame));
}

TEST_F(ApplicationWindowTest, EitherWindowComesInFrontOfTheOther) {
    ShowHelp();
    ASSERT_EQ(GetForegroundWindow(), Help());
    ASSERT_TRUE(Above(Help(), Main()));
    for (const HWND front : {Main(), Help(), Main()}) {
        const HWND back = front == Main() ? Help() : Main();
        Activate(front);
        EXPECT_EQ(GetForegroundWindow(), front);
        EXPECT_TRUE(Above(front, back)) << (front == Main() ? "main window" : "help window");
        EXPECT_TRUE(IsWindowVisible(back));
    }
}

TEST_F(ApplicationWindowTest, MinimisingTheMainWindowMinimisesTheProgramAndRestoringBringsBackWhatWasShown) {
    const struct {
        bool helpShown;
        bool mainActive;  // else the help window was active last
    } cases[] = {{false, true}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "help shown " << c.helpShown << ", main active " << c.mainActive);
        if (c.helpShown) ShowHelp();
        Activate(c.mainActive ? Main() : Help());

        // The minimise button of the main window: it goes to its taskbar button.
        SendMessageW(Main(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Pump();
        EXPECT_TRUE(IsIconic(Main()));
        EXPECT_FALSE(IsWindowVisible(Help()));
        EXPECT_FALSE(IsWindowVisible(App()));
        EXPECT_EQ(TaskbarWindows(), std::vector<HWND>{Main()});

        // A click on the taskbar button.
        SendMessageW(Main(), WM_SYSCOMMAND, SC_RESTORE, 0);
        Pump();
        EXPECT_FALSE(IsIconic(Main()));
        EXPECT_TRUE(IsWindowVisible(Main()));
        EXPECT_EQ(TaskbarWindows(), std::vector<HWND>{Main()});
        EXPECT_EQ(IsWindowVisible(Help()) != FALSE, c.helpShown);
        EXPECT_EQ(GetForegroundWindow(), c.mainActive ? Main() : Help());
    }
}

TEST_F(ApplicationWindowTest, ClosingTheTaskbarButtonClosesTheMainWindow) {
    ShowHelp();
    // The main window's button, and the application window's after a minimised start.
    for (const HWND button : {Main(), App()}) {
        SendMessageW(button, WM_SYSCOMMAND, SC_CLOSE, 0);
        MSG quit;
        EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the program is told to end";
    }
}

}  // namespace
