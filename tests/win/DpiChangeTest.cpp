// Both windows told that their monitor's resolution changed (WM_DPICHANGED,
// as Windows 8.1 and later send it to a program aware of each monitor's
// resolution): each is laid out as a start at the new resolution would lay
// it out. Wine sends no such message and gives every window the session's
// resolution, so the test sends the message itself and stands in for
// GetDpiForWindow, through which the windows learn their resolution.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tests/win/MessageLoop.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "ui/Title.h"
#include "win/Application.h"
#include "win/Dpi.h"

namespace {

using wintest::Pump;

UINT standInDpi = 96;
UINT WINAPI StandInDpiForWindow(HWND) { return standInDpi; }

// A child window as the system reports it: its id, its rectangle in the
// window's client area and the character height of its font.
struct Placed {
    int id;
    RECT rect;
    LONG fontHeight;
};

// A window's client size and every window inside it, in z-order.
struct Laid {
    SIZE client{};
    std::vector<Placed> children;
};

LONG FontHeight(HWND window) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    return font && GetObjectW(font, sizeof description, &description) ? description.lfHeight : 0;
}

struct Walk {
    HWND form;
    Laid* laid;
};

BOOL CALLBACK AddChild(HWND child, LPARAM found) {
    auto& [form, laid] = *reinterpret_cast<Walk*>(found);
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
    laid->children.push_back({GetDlgCtrlID(child), rect, FontHeight(child)});
    return TRUE;
}

Laid LayoutOf(HWND form) {
    Laid laid;
    RECT client;
    GetClientRect(form, &client);
    laid.client = {client.right, client.bottom};
    Walk walk{form, &laid};
    EnumChildWindows(form, &AddChild, reinterpret_cast<LPARAM>(&walk));
    return laid;
}

struct Windows {
    Laid main, help;
};

void ExpectLaidAlike(const Laid& got, const Laid& start, const char* window, UINT dpi) {
    SCOPED_TRACE(testing::Message() << window << " at " << dpi << " dpi");
    EXPECT_NEAR(got.client.cx, start.client.cx, 1);
    EXPECT_NEAR(got.client.cy, start.client.cy, 1);
    ASSERT_EQ(got.children.size(), start.children.size());
    for (std::size_t i = 0; i < got.children.size(); ++i) {
        const Placed& a = got.children[i];
        const Placed& b = start.children[i];
        SCOPED_TRACE(testing::Message() << "control " << b.id);
        EXPECT_EQ(a.id, b.id);
        EXPECT_NEAR(a.rect.left, b.rect.left, 1);
        EXPECT_NEAR(a.rect.top, b.rect.top, 1);
        EXPECT_NEAR(a.rect.right, b.rect.right, 1);
        EXPECT_NEAR(a.rect.bottom, b.rect.bottom, 1);
        EXPECT_EQ(a.fontHeight, b.fontHeight);
    }
}

class DpiChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = win::DpiFunctions();
        win::DpiFunctions().getDpiForWindow = &StandInDpiForWindow;
        win::App().SetTitle(kTitle.str());
    }
    void TearDown() override {
        DestroyWindows();
        win::DpiFunctions() = saved_;
    }

    // Both windows made as the program's start makes them, at `dpi`.
    void MakeWindows(UINT dpi) {
        standInDpi = dpi;
        win::App().CreateForm(mainWindow);
        win::App().CreateForm(helpWindow);
        mainWindow->Show();
        Pump();
    }
    void DestroyWindows() {
        win::App().DestroyForms();
        helpWindow = nullptr;
        mainWindow = nullptr;
    }
    Windows Layouts() const { return {LayoutOf(mainWindow->Handle()), LayoutOf(helpWindow->Handle())}; }
    Windows StartAt(UINT dpi) {
        MakeWindows(dpi);
        const Windows laid = Layouts();
        DestroyWindows();
        return laid;
    }

    // What Windows sends: the new resolution, and the window's rectangle
    // grown or shrunk in proportion about its corner.
    static void TellDpi(HWND window, UINT from, UINT to) {
        standInDpi = to;
        RECT rect;
        GetWindowRect(window, &rect);
        RECT suggested{rect.left, rect.top, rect.left + MulDiv(rect.right - rect.left, to, from),
                       rect.top + MulDiv(rect.bottom - rect.top, to, from)};
        SendMessageW(window, win::kDpiChangedMessage, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    }

private:
    win::DpiCalls saved_;
};

TEST_F(DpiChangeTest, FromDefaultTo150PercentAndBackEachWindowIsLaidOutAsAStartThere) {
    const Windows at96 = StartAt(96);
    const Windows at144 = StartAt(144);
    // The stand-in reached the windows: a start at 144 is laid out larger.
    ASSERT_EQ(at144.main.client.cx, MulDiv(at96.main.client.cx, 144, 96));
    ASSERT_NE(at144.main.children.front().fontHeight, at96.main.children.front().fontHeight);

    MakeWindows(96);
    for (const auto& [from, to, start] : {std::tuple{96u, 144u, &at144}, std::tuple{144u, 96u, &at96}}) {
        TellDpi(mainWindow->Handle(), from, to);
        TellDpi(helpWindow->Handle(), from, to);
        Pump();
        const Windows laid = Layouts();
        ExpectLaidAlike(laid.main, start->main, "main window", to);
        ExpectLaidAlike(laid.help, start->help, "help window", to);
        EXPECT_EQ(mainWindow->Dpi(), static_cast<int>(to));
        // Drawing, turned off while the window was laid out, is on again,
        // and the hidden help window stays hidden.
        EXPECT_TRUE(IsWindowVisible(mainWindow->Handle()));
        EXPECT_FALSE(IsWindowVisible(helpWindow->Handle()));
    }
}

// Vista to Windows 8 lack the functions: the windows take the session's
// resolution and size their frames by AdjustWindowRectEx.
TEST_F(DpiChangeTest, WithoutTheFunctionsOfLaterWindowsTheSessionsResolutionIsTaken) {
    const Windows stood = StartAt(96);
    win::DpiFunctions() = {};
    const HDC screen = GetDC(nullptr);
    const int session = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(session, 96) << "the suite's prefix has a screen of 96 dots per inch";
    const Windows laid = StartAt(96);
    ExpectLaidAlike(laid.main, stood.main, "main window", 96);
    ExpectLaidAlike(laid.help, stood.help, "help window", 96);
}

// The help window shown, so that its controls are laid out while visible too.
TEST_F(DpiChangeTest, AShownHelpWindowIsLaidOutAsAStartThere) {
    standInDpi = 144;
    MakeWindows(144);
    helpWindow->ShowInFront();
    Pump();
    const Laid start = LayoutOf(helpWindow->Handle());
    DestroyWindows();

    MakeWindows(96);
    helpWindow->ShowInFront();
    Pump();
    TellDpi(helpWindow->Handle(), 96, 144);
    Pump();
    ExpectLaidAlike(LayoutOf(helpWindow->Handle()), start, "help window, shown", 144);
    EXPECT_TRUE(IsWindowVisible(helpWindow->Handle()));
}

}  // namespace
