// Frames painted for WM_NCPAINT with a region that covers part of the frame:
// what lies in the region is painted, what lies outside is left alone.
//
// Wine has no visual style (no .msstyles file comes with it), so under Wine
// the output area's frame is the classic one that the system draws; the
// themed frame's own path, the window DC clipped to the region by hand
// (FrameDC), is tested on a window of the test's own.
#include <gtest/gtest.h>

#include "tests/win/ProgramWindows.h"
#include "win/FrameDC.h"

namespace {

using wintest::Pump;

constexpr COLORREF kScribble = RGB(255, 0, 255);

// A pixel of a window as it stands on the screen, at a point of the window's
// own rectangle (its corner at (0, 0)).
COLORREF OnScreen(HWND window, int x, int y) {
    const HDC dc = GetWindowDC(window);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return color;
}

void Scribble(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    const RECT box{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    const HDC dc = GetWindowDC(window);
    const HBRUSH brush = CreateSolidBrush(kScribble);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
    GdiFlush();
}

// The upper half of a window, in screen coordinates, as WM_NCPAINT names it.
HRGN UpperHalf(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    return CreateRectRgn(frame.left, frame.top, frame.right, (frame.top + frame.bottom) / 2);
}

TEST(FrameDC, PaintsOnlyWhereTheRegionLiesOrTheWholeFrameForOne) {
    const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_BORDER | WS_VISIBLE, 40, 40, 120,
                                        80, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(window);
    Pump();
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "the whole frame" : "the upper half");
        Scribble(window);
        const HRGN region = whole ? reinterpret_cast<HRGN>(1) : UpperHalf(window);
        {
            const win::FrameDC dc(window, region);
            ASSERT_TRUE(dc.Handle());
            const RECT box = dc.Box();
            EXPECT_EQ(box.right, 120);
            EXPECT_EQ(box.bottom, 80);
            FillRect(dc.Handle(), &box, red);
        }
        GdiFlush();
        EXPECT_EQ(OnScreen(window, 0, 0), RGB(255, 0, 0)) << "top left";
        EXPECT_EQ(OnScreen(window, 119, 39), RGB(255, 0, 0)) << "the last row of the upper half";
        EXPECT_EQ(OnScreen(window, 0, 79), whole ? RGB(255, 0, 0) : kScribble) << "bottom left";
        EXPECT_EQ(OnScreen(window, 119, 40), whole ? RGB(255, 0, 0) : kScribble) << "the first row of the lower half";
        if (!whole) DeleteObject(region);
    }
    DeleteObject(red);
    DestroyWindow(window);
}

class OutputAreaFrameTest : public wintest::ProgramWindowsTest {};

TEST_F(OutputAreaFrameTest, ARegionOverPartOfTheFrameRepaintsThatPartUnthemedUnderWine) {
    const HWND memo = mainForm->outputArea.Handle();
    RECT frame;
    GetWindowRect(memo, &frame);
    const int bottom = frame.bottom - frame.top - 1;
    const COLORREF top = OnScreen(memo, 0, 0);
    const COLORREF lower = OnScreen(memo, 0, bottom);
    ASSERT_NE(top, kScribble);

    Scribble(memo);
    ASSERT_EQ(OnScreen(memo, 0, 0), kScribble);
    const HRGN region = UpperHalf(memo);
    SendMessageW(memo, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    DeleteObject(region);
    GdiFlush();
    // The frame is back where the region lay, as it was before; below it,
    // the scribble stays until its own repaint.
    EXPECT_EQ(OnScreen(memo, 0, 0), top);
    EXPECT_EQ(OnScreen(memo, 0, bottom), kScribble);

    SendMessageW(memo, WM_NCPAINT, 1, 0);
    GdiFlush();
    EXPECT_EQ(OnScreen(memo, 0, bottom), lower);
}

}  // namespace
